// The level editor's page, zokii-edit.html: the editor's bar (the level
// downloaded as a .zml file, a .zml file uploaded to edit, a link that shares
// it, the way back to the game) and what the editor asks of the page. Levels
// are files of the game's directory, kept in the browser's storage beside
// the game's own files, so that "s" on the game page's level selection plays
// them; the delivered levels are there to copy from.
// zokii-edit.html?level=NAME edits NAME.zml, zokii-edit.html#edit=CODES the
// level of a link (level_link.js); without either the editor opens on its
// browser of levels.
Module.zokiiEditorPage = (() => {
  const link = Module.zokiiLevelLink;
  const kExtension = link.extension;
  const kNamePattern = link.namePattern;
  const kMostLevelBytes = 64 * 1024;  // the most a level file may hold, as the game reads it
  const kGamePage = 'zokii.html';
  const gameDir = () => Module.zokiiPage.gameDir;
  const params = new URLSearchParams(window.location.search);
  let editing = '';  // the file name of the level being edited; '' in the browser of levels
  let barName = null;

  function pageFor(name) { return `${window.location.pathname}?level=${name}`; }

  function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
  }

  // A button of the bar; once clicked, Enter and Space go on to the editor.
  function barButton(id, label, action) {
    return element('button', { type: 'button', id, onclick: (event) => { event.currentTarget.blur(); action(); } }, label);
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
  function keep(name, bytes) { return Module.zokiiPage.keepNewFile(`${name}${kExtension}`, bytes); }

  // The level being edited as saved; null, after saying why, when there is none.
  function savedLevel() {
    const path = `${gameDir()}/${editing}`;
    if (!editing || !FS.analyzePath(path).exists) {
      say(editing ? `${editing} is not saved yet: "s" saves it.` : 'Open a level first: Enter opens the chosen one.');
      return null;
    }
    return FS.readFile(path);
  }

  function download() {
    const bytes = savedLevel();
    if (!bytes) return;
    const anchor = element('a', {
      href: URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' })), download: editing,
    });
    anchor.click();
    URL.revokeObjectURL(anchor.href);
  }

  // A link that plays the level as saved (level_link.js), shown in the bar
  // to copy, and copied or handed to the device's sharing where the browser
  // allows it.
  async function share() {
    const bytes = savedLevel();
    if (!bytes) return;
    const codes = link.codesOf(bytes);
    if (!codes) {
      say(`${editing} is not 15 lines of 21 cell codes: "s" saves it so.`);
      return;
    }
    const base = editing.slice(0, -kExtension.length);
    const url = link.linkTo(kGamePage, 'play', codes, kNamePattern.test(base) ? base : null);
    const field = document.getElementById('editor-share');
    field.value = url;
    field.hidden = false;  // a click on it selects it to copy; the keys stay the editor's meanwhile
    const unsaved = Module.zokiiPage.holdsUnsavedWork() ? ' (the level as last saved: "s" saves your changes)' : '';
    try {
      if (navigator.share) {
        await navigator.share({ title: `ZOKII: ${base}`, url });
        return;
      }
      await navigator.clipboard.writeText(url);
      Module.zokiiPage.notice(`The link that plays ${editing} is copied${unsaved}.`);
    } catch {
      Module.zokiiPage.notice(`The link that plays ${editing} is in the bar to copy${unsaved}.`);
    }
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
    const exists = FS.analyzePath(`${gameDir()}/${name}${kExtension}`).exists;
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
    const shared = element('input', { id: 'editor-share', readOnly: true, hidden: true, title: 'The link to the level' });
    shared.addEventListener('focus', () => shared.select());
    barName = element('span', { id: 'editor-level' }, 'Level editor: the levels');
    const bar = document.getElementById('bar') || document.body;
    bar.prepend(element('span', { id: 'editor-bar' }, barName, ' · ',
      barButton('editor-download', 'Download', download),
      ' · ', barButton('editor-upload-button', 'Upload .zml', () => picker.click()), picker,
      ' · ', barButton('editor-share-button', 'Share', share), ' ', shared,
      ' · ', element('a', { href: kGamePage }, 'Back to the game')));
    Module.zokiiPage.fit();
  }

  // The file name of the level a link or the address names, or '' for the
  // browser of levels, once the page's files are back.
  async function levelToEdit() {
    showBar();
    const linked = await link.take('edit');
    const asked = linked || params.get('level');
    const name = asked !== null && kNamePattern.test(asked) ? `${asked}${kExtension}` : '';
    opened(name);
    return name;
  }

  // The delivered levels, which the editor copies instead of changing them:
  // those of the game's directory that the browser's storage does not hold.
  function deliveredLevels() {
    const kept = new Set(levelFiles(Module.zokiiPage.keptDir));
    return levelFiles(gameDir()).filter((file) => !kept.has(file)).join('/');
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
