// Recordings in the game's page: "Download recording" hands over the game so
// far as `zokii --record` writes it (the page records every run, see
// page_recording.h), which zokii-replay plays to the same pixels; a recording
// dropped on the page, or chosen with "Watch a recording", plays as
// `zokii --watch` plays it, changing nothing in the page's storage, until
// its end or Esc; then the game starts again.
(() => {
  const page = Module.zokiiPage;
  const kWatchedBytes = 16 << 20;  // the most zokii-replay reads (platform/replay_script.h)
  let backend = 0;
  let toWatch = null;  // the bytes of a recording to watch, until the game takes them
  let bar = null;

  function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
  }

  // The file's name: the moment of the download.
  function fileName() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `zokii-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}-`
      + `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}.replay`;
  }

  function download() {
    const text = UTF8ToString(Module._zokii_recording_so_far(backend));
    const link = element('a', {
      href: URL.createObjectURL(new Blob([text], { type: 'text/plain' })), download: fileName(),
    });
    link.click();
    URL.revokeObjectURL(link.href);
  }

  async function watch(file) {
    if (file.size > kWatchedBytes) {
      page.say(`${file.name} is no recording to watch: it is larger than 16 MiB.`);
      return;
    }
    toWatch = new Uint8Array(await file.arrayBuffer());
    page.wake();
  }

  function showBar() {
    const picker = element('input', { type: 'file', id: 'watch-file', accept: '.replay,.txt,text/plain' });
    picker.addEventListener('change', () => {
      if (picker.files.length > 0) watch(picker.files[0]);
      picker.value = '';
    });
    bar = element('span', { id: 'recordings' },
      element('button', { type: 'button', id: 'download-recording', onclick: (event) => { event.currentTarget.blur(); download(); } },
        'Download recording'),
      ' · ', element('label', { htmlFor: 'watch-file', id: 'watch-label' }, 'Watch a recording'), picker);
    const place = document.getElementById('editor-link');
    if (place) place.after(bar); else document.getElementById('bar').prepend(bar);
    page.fit();
    window.addEventListener('dragover', (event) => {
      if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) event.preventDefault();
    });
    window.addEventListener('drop', (event) => {
      if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
      event.preventDefault();
      watch(event.dataTransfer.files[0]);
    });
  }

  Object.assign(page, {
    // The game page records its runs: the backend that hands them over.
    offerRecording(backendPointer) {
      backend = backendPointer;
      showBar();
    },

    // The recording to watch, written to path for the game: false for none.
    takeWatch(path) {
      if (!toWatch) return false;
      FS.writeFile(path, toWatch);
      toWatch = null;
      return true;
    },

    // A recording is watched, or no longer.
    watching(on) {
      if (bar) bar.hidden = on;
      if (on) page.notice('Watching a recording: Esc ends it.', 10);
    },
  });
})();
