// The level editor's page, zokii-edit.html: the editor's bar (the level
// downloaded as a .zml file, a .zml file uploaded to edit, the way back to
// the game) and what the editor asks of the page. Levels are files of the
// game's directory, kept in the browser's storage beside the game's own
// files, so that "s" on the game page's level selection plays them; the
// delivered levels are there to copy from.
// zokii-edit.html?level=NAME edits NAME.zml; without a name the editor opens
// on its browser of levels.
Module.zokiiEditorPage = (() => {
  const kGameDir = '/zokii';
  const kKeptDir = '/kept';
  const kExtension = '.zml';
  const kNamePattern = /^[A-Za-z0-9_-]{1,40}$/;  // names the level selection can type
  const kMostLevelBytes = 64 * 1024;              // the most a level file may hold, as the game reads it
  const kGamePage = 'zokii.html';
  const params = new URLSearchParams(window.location.search);
  let editing = '';  // the file name of the level being edited; '' in the browser of levels
  let barName = null;

  function pageFor(name) { return `${window.location.pathname}?level=${name}`; }

  function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
  }

  function say(text) { Module.zokiiPage.say(text); }

  function levelFiles(dir) {
    try {
      return FS.readdir(dir).filter((file) => file.toLowerCase().endsWith(kExtension));
    } catch {
      return [];
    }
  }

  // A file kept in the browser's storage at once, as the game's files are.
  function keep(name, bytes) {
    FS.writeFile(`${kGameDir}/${name}${kExtension}`, bytes);
    FS.writeFile(`${kKeptDir}/${name}${kExtension}`, bytes);
    return new Promise((resolve, reject) => FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
  }

  function download() {
    const path = `${kGameDir}/${editing}`;
    if (!editing || !FS.analyzePath(path).exists) {
      say(editing ? `${editing} is not saved yet: "s" saves it.` : 'Open a level first: Enter opens the chosen one.');
      return;
    }
    const link = element('a', {
      href: URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' })),
      download: editing,
    });
    link.click();
    URL.revokeObjectURL(link.href);
  }

  // A .zml file from the player's disk becomes a level of the game's directory
  // under its own name, and the editor opens it.
  async function upload(file) {
    const name = file.name.replace(/\.zml$/i, '');
    if (!kNamePattern.test(name)) {
      say(`${file.name}: a level's name is 1 to 40 letters, digits, "-" and "_"; rename the file first.`);
      return;
    }
    // Looked at before a byte is read: a larger file is no level.
    if (file.size > kMostLevelBytes) {
      say(`${file.name} is larger than 64 KiB, more than a level file may hold: nothing was kept.`);
      return;
    }
    const exists = FS.analyzePath(`${kGameDir}/${name}${kExtension}`).exists;
    if (exists && !window.confirm(`Replace the level ${name}${kExtension} kept in this browser?`)) return;
    try {
      await keep(name, new Uint8Array(await file.arrayBuffer()));
    } catch (error) {
      say(`${file.name} could not be kept in this browser (${error}).`);
      return;
    }
    window.location.href = pageFor(name);
  }

  function showBar() {
    const picker = element('input', { type: 'file', accept: '.zml', hidden: true, id: 'editor-upload' });
    picker.addEventListener('change', () => { if (picker.files.length > 0) upload(picker.files[0]); });
    barName = element('span', { id: 'editor-level' }, 'Level editor: the levels');
    document.body.append(element('nav', { id: 'editor-bar' }, barName, ' · ',
      element('button', { type: 'button', id: 'editor-download', onclick: download }, 'Download'),
      ' · ', element('button', { type: 'button', onclick: () => picker.click() }, 'Upload .zml'), picker,
      ' · ', element('a', { href: kGamePage }, 'Back to the game')));
  }

  // The file name of the level the address names, or '' for the browser of
  // levels, once the page's files are back.
  async function levelToEdit() {
    showBar();
    const asked = params.get('level');
    const name = asked !== null && kNamePattern.test(asked) ? `${asked}${kExtension}` : '';
    opened(name);
    return name;
  }

  // The delivered levels, which the editor copies instead of changing them:
  // those of the game's directory that the browser's storage does not hold.
  function deliveredLevels() {
    const kept = new Set(levelFiles(kKeptDir));
    return levelFiles(kGameDir).filter((file) => !kept.has(file)).join('/');
  }

  // The editor opened a level (or its browser of levels, for ''): the bar and
  // the address follow it.
  function opened(name) {
    editing = name;
    if (barName) barName.textContent = name ? `Level editor: ${name}` : 'Level editor: the levels';
    const base = name.slice(0, -kExtension.length);
    const address = name && kNamePattern.test(base) ? pageFor(base) : window.location.pathname;
    window.history.replaceState(null, '', address);
  }

  // Leaving the editor goes back to the game.
  const ended = Module.zokiiPage.ended;
  Module.zokiiPage.ended = (status) => {
    if (status === 0) {
      window.location.href = kGamePage;
      return;
    }
    ended(status);
  };

  return { levelToEdit, deliveredLevels, opened };
})();
