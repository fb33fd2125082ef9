// Levels by link: zokii.html#play=CODES plays a level at once, as "s" on the
// level selection would, and zokii-edit.html#edit=CODES opens it in the level
// editor. CODES are the 315 cell codes of the level, row by row, as its file
// holds them without line ends; "&name=NAME" may name it. Either page keeps
// the level in the browser's storage under that name (or a name made from
// its codes), never over another level: a name that a different level has
// becomes NAME-2, NAME-3 and so on. A malformed link keeps nothing and says
// why. The editor's "Share" makes such a link (edit_page.js).
Module.zokiiLevelLink = (() => {
  const kRows = 15, kColumns = 21;
  const kCellCodes = /^[0-9A-H]*$/;  // the codes a level file holds: walls, items, floor, tunnel ends, home
  const kNamePattern = /^[A-Za-z0-9_-]{1,40}$/;  // names the level selection can type
  const kMostNameLength = 40;
  const kExtension = '.zml';
  const kLineEnd = '\r\n';
  const kMostOtherNames = 99;  // NAME-2 to NAME-99
  const kMostShown = 40;       // characters of a link's text quoted in a message

  const shown = (text) => JSON.stringify(text.length > kMostShown ? `${text.slice(0, kMostShown)}…` : text);

  // What a link's fragment asks for under key ('play' or 'edit'): null for
  // nothing, { codes, name } for a level, { error } for a malformed one.
  function parse(hash, key) {
    const fields = new URLSearchParams(hash.replace(/^#/, ''));
    if (!fields.has(key)) return null;
    const codes = fields.get(key);
    if (codes.length !== kRows * kColumns) {
      return { error: `The link's level has ${codes.length} cell codes, not the ${kRows * kColumns} of a level `
        + `(${kRows} rows of ${kColumns}).` };
    }
    if (!kCellCodes.test(codes)) {
      const odd = [...codes].find((code) => !kCellCodes.test(code));
      return { error: `The link's level holds ${shown(odd)}, which is no cell code (0 to 9, A to H).` };
    }
    const name = fields.has('name') ? fields.get('name') : `shared-${digest(codes)}`;
    if (!kNamePattern.test(name)) {
      return { error: `The link's name ${shown(name)} is no level name: 1 to ${kMostNameLength} letters, digits, `
        + '"-" and "_".' };
    }
    return { codes, name };
  }

  // Six hexadecimal digits of the codes (FNV-1a): the same level, the same name.
  function digest(text) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < text.length; ++i) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
    return hash.toString(16).padStart(8, '0').slice(0, 6);
  }

  // The level file of the codes: 15 lines of 21, each ended by CR LF.
  function levelFile(codes) {
    let text = '';
    for (let row = 0; row < kRows; ++row) text += codes.slice(row * kColumns, (row + 1) * kColumns) + kLineEnd;
    return new TextEncoder().encode(text);
  }

  // The codes of a level file of 15 lines of 21 codes; null for any other file.
  function codesOf(bytes) {
    const lines = new TextDecoder('latin1').decode(bytes).split(/\r?\n/);
    if (lines[lines.length - 1] === '') lines.pop();
    const whole = lines.length === kRows && lines.every((line) => line.length === kColumns);
    const codes = lines.join('');
    return whole && kCellCodes.test(codes) ? codes : null;
  }

  const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

  // Keeps the level under its name, or the first of NAME-2, NAME-3... that
  // no other level has; resolves to the name, null when every one is taken.
  async function keep(name, bytes) {
    const page = Module.zokiiPage;
    for (let other = 1; other <= kMostOtherNames; ++other) {
      const suffix = other === 1 ? '' : `-${other}`;
      const candidate = name.slice(0, kMostNameLength - suffix.length) + suffix;
      const path = `${page.gameDir}/${candidate}${kExtension}`;
      if (FS.analyzePath(path).exists) {
        if (sameBytes(FS.readFile(path), bytes)) return candidate;
        continue;
      }
      await page.keepNewFile(`${candidate}${kExtension}`, bytes);
      return candidate;
    }
    return null;
  }

  // The level of this page's link under key, kept: its name, or null when
  // the link asks for none or is malformed (the page then says why).
  async function take(key) {
    const asked = parse(window.location.hash, key);
    if (!asked) return null;
    if (asked.error) {
      Module.zokiiPage.say(`${asked.error} Nothing was kept.`);
      return null;
    }
    try {
      const name = await keep(asked.name, levelFile(asked.codes));
      if (!name) Module.zokiiPage.say(`The link's level was not kept: ${asked.name} and its other names are taken.`);
      return name;
    } catch (error) {
      Module.zokiiPage.say(`The link's level could not be kept in this browser (${error}).`);
      return null;
    }
  }

  // The game page's link: the name to play ('' for none).
  async function takePlayLink() {
    const name = await take('play');
    if (!name) return '';
    Module.zokiiPage.notice(`The link's level plays now as ${name}${kExtension}; it is kept in this browser, `
      + 'so "s" on the level selection plays it again.');
    return name;
  }

  // The link that plays (page zokii.html, key 'play') or edits a level, by
  // its name when it has one.
  function linkTo(page, key, codes, name) {
    const named = name ? `&name=${encodeURIComponent(name)}` : '';
    return new URL(`${page}#${key}=${codes}${named}`, window.location.href).href;
  }

  return { parse, levelFile, codesOf, take, takePlayLink, linkTo, namePattern: kNamePattern, extension: kExtension };
})();
