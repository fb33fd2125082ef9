// The pages install from the browser's menu (zokii.webmanifest) and play
// offline after their first visit: the service worker (zokii-sw.js, made by
// the build, registered by page.html.in) keeps their files. When a new
// build's worker takes over, a page where the player has pressed nothing yet
// loads the new build at once; otherwise it says that a reload brings it.
Module.zokiiPage.addPart((() => {
  let played = false;

  return {
    open() {
      if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return;  // no update to come
      for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, () => { played = true; }, true);
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!played) {
          window.location.reload();
          return;
        }
        Module.zokiiPage.notice('A new version of ZOKII is ready: reload the page to play it.', 30);
      });
    },
  };
})());
