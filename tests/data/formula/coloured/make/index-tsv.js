// Reads an index.tsv of NAME<TAB>TeX lines (blank lines and lines starting with '#' skipped)
// into [{name, tex}], in file order. The TeX is everything after the first tab.
'use strict';
const fs = require('node:fs');

function readIndex(file) {
  const rows = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const text = line.replace(/\r$/, '');
    if (!text.trim() || text.startsWith('#')) continue;
    const tab = text.indexOf('\t');
    if (tab <= 0) throw new Error(`${file}: no NAME<TAB>TeX in: ${text}`);
    rows.push({name: text.slice(0, tab), tex: text.slice(tab + 1)});
  }
  return rows;
}

module.exports = {readIndex};
