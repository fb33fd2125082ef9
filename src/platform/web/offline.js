// The pages install from the browser's menu (zokii.webmanifest) and play
// offline after their first visit: the service worker (zokii-sw.js, made by
// the build) keeps their files. When a new build's worker takes over, a page
// where the player has pressed nothing yet loads the new build at once;
// otherwise it says that a reload brings it.
Module.zokiiPage.addPart((() => {
  const kWorker = 'zokii-sw.js';
  let played = false;

  return {
    open() {
      if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
      const updating = Boolean(navigator.serviceWorker.controller);
      for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, () => { played = true; }, true);
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!updating) return;  // the first worker: the page is already this build
        if (!played) {
          window.location.reload();
          return;
        }
        Module.zokiiPage.notice('A new version of ZOKII is ready: reload the page to play it.', 30);
      });
      navigator.serviceWorker.register(kWorker).catch((error) => console.warn('zokii: no offline play:', error));
    },
  };
})());
