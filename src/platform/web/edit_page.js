// The level editor's page, zokii-edit.html: the choice of a level to edit,
// and the editor's bar: the level downloaded as a .zml file, a .zml file
// uploaded to edit, a link that shares it, the way back to the game. Levels
// are files of the game's directory, kept in the browser's storage beside the
// game's own files, so that "s" on the game page's level selection plays them.
// zokii-edit.html?level=NAME edits NAME.zml, zokii-edit.html#edit=CODES the
// level of a link (level_link.js); without either the page asks.
Module.zokiiEditorPage = (() => {
  const link = Module.zokiiLevelLink;
  const kExtension = link.extension;
  const kNamePattern = link.namePattern;
  const kGamePage = 'zokii.html';
  const gameDir = () => Module.zokiiPage.gameDir;
  const params = new URLSearchParams(window.location.search);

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

  // The player's own levels kept in this browser, by name.
  function keptLevels() {
    try {
      return FS.readdir(Module.zokiiPage.keptDir).filter((file) => file.endsWith(kExtension))
        .map((file) => file.slice(0, -kExtension.length)).filter((name) => kNamePattern.test(name)).sort();
    } catch {
      return [];
    }
  }

  // A file kept in the browser's storage at once, as the game's files are.
  function keep(name, bytes) { return Module.zokiiPage.keepNewFile(`${name}${kExtension}`, bytes); }

  // Asks for the name of the level to edit; resolves to it.
  function chooseLevel() {
    return new Promise((resolve) => {
      const input = element('input', { id: 'editor-name', maxLength: 40, placeholder: 'mylevel', autofocus: true });
      const form = element('form', { id: 'editor-choice' },
        element('label', { htmlFor: 'editor-name' }, 'Level to edit (letters, digits, - and _): '), input,
        element('button', { type: 'submit' }, 'Edit'));
      const levels = keptLevels();
      if (levels.length > 0) {
        form.append(element('p', {}, 'Your levels: ', ...levels.map((name) =>
          element('button', { type: 'button', className: 'editor-level', onclick: () => choose(name) }, name))));
      }
      function choose(name) {
        if (!kNamePattern.test(name)) {
          say('A level name is 1 to 40 letters, digits, "-" and "_".');
          return;
        }
        form.remove();
        window.history.replaceState(null, '', pageFor(name));
        resolve(name);
      }
      form.addEventListener('submit', (event) => {
        event.preventDefault();
        choose(input.value.trim());
      });
      document.body.append(form);
      input.focus();
    });
  }

  function download(name) {
    const path = `${gameDir()}/${name}${kExtension}`;
    if (!FS.analyzePath(path).exists) {
      say(`${name}${kExtension} is not saved yet: "s" saves it.`);
      return;
    }
    const link = element('a', {
      href: URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' })),
      download: `${name}${kExtension}`,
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

  // A link that plays the level as saved (level_link.js), shown in the bar
  // to copy, and copied or handed to the device's sharing where the browser
  // allows it.
  async function share(name) {
    const path = `${gameDir()}/${name}${kExtension}`;
    const codes = FS.analyzePath(path).exists ? link.codesOf(FS.readFile(path)) : null;
    if (!codes) {
      say(FS.analyzePath(path).exists ? `${name}${kExtension} is not 15 lines of 21 cell codes: "s" saves it so.`
        : `${name}${kExtension} is not saved yet: "s" saves it.`);
      return;
    }
    const url = link.linkTo(kGamePage, 'play', codes, name);
    const field = document.getElementById('editor-share');
    field.value = url;
    field.hidden = false;  // a click on it selects it to copy; the keys stay the editor's meanwhile
    const unsaved = Module.zokiiPage.holdsUnsavedWork() ? ' (the level as last saved: "s" saves your changes)' : '';
    try {
      if (navigator.share) {
        await navigator.share({ title: `ZOKII: ${name}`, url });
        return;
      }
      await navigator.clipboard.writeText(url);
      Module.zokiiPage.notice(`The link that plays ${name}${kExtension} is copied${unsaved}.`);
    } catch {
      Module.zokiiPage.notice(`The link that plays ${name}${kExtension} is in the bar to copy${unsaved}.`);
    }
  }

  function showBar(name) {
    const picker = element('input', { type: 'file', accept: '.zml', hidden: true, id: 'editor-upload' });
    picker.addEventListener('change', () => { if (picker.files.length > 0) upload(picker.files[0]); });
    const shared = element('input', { id: 'editor-share', readOnly: true, hidden: true, title: 'The link to the level' });
    shared.addEventListener('focus', () => shared.select());
    const bar = document.getElementById('bar') || document.body;
    bar.prepend(element('span', { id: 'editor-bar' },
      `Level editor: ${name}${kExtension} · `,
      barButton('editor-download', 'Download', () => download(name)),
      ' · ', barButton('editor-upload-button', 'Upload .zml', () => picker.click()), picker,
      ' · ', barButton('editor-share-button', 'Share', () => share(name)),
      ' ', shared,
      ' · ', element('a', { href: kGamePage }, 'Back to the game')));
    Module.zokiiPage.fit();
  }

  // The file name of the level to edit, once the page's files are back.
  async function levelToEdit() {
    const linked = await link.take('edit');
    if (linked) window.history.replaceState(null, '', pageFor(linked));
    const asked = linked || params.get('level');
    const name = asked !== null && kNamePattern.test(asked) ? asked : await chooseLevel();
    showBar(name);
    return `${name}${kExtension}`;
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

  return { levelToEdit };
})();
