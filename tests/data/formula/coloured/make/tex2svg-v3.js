#!/usr/bin/env node
// Typesets TeX as display math with MathJax 3.2.2 (npm package mathjax-full) and its SVG output
// jax, and returns the <svg> element alone (no mjx-container around it) as XML through the lite
// adaptor's serializeXML, as tex2svg.mjs does with MathJax 4.
//
// Options as in tex2svg.mjs: TeX input with 3.2.2's AllPackages list minus noerrors and
// noundefined, and a formatError that throws; SVG output with fontCache 'local', every other
// output option at its default; display: true, em 16, ex 8, containerWidth 1280. Every formula
// gets a fresh input jax, output jax and document, so its glyph ids start "MJX-1-TEX-".
//
// Usage (mathjax-full 3.2.2 must be resolvable from this folder, e.g. after `npm install`):
//   node tex2svg-v3.js 'x^2+1'       prints the SVG of one formula
//   node tex2svg-v3.js --batch DIR   reads DIR/index.tsv (NAME<TAB>TeX per line) and writes
//                                    DIR/NAME.svg for every line
// Exits non-zero when a formula has a TeX error.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const {mathjax} = require('mathjax-full/js/mathjax.js');
const {TeX} = require('mathjax-full/js/input/tex.js');
const {SVG} = require('mathjax-full/js/output/svg.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');
const {AllPackages} = require('mathjax-full/js/input/tex/AllPackages.js');
const {readIndex} = require('./index-tsv.js');

const MATHJAX_VERSION = mathjax.version;
const PACKAGES = AllPackages.filter((name) => name !== 'noerrors' && name !== 'noundefined');
const CONVERT_OPTIONS = {display: true, em: 16, ex: 8, containerWidth: 80 * 16};

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);

function newDocument() {
  const input = new TeX({
    packages: PACKAGES,
    formatError(jax, err) {
      throw new Error('TeX error: ' + err.message);
    },
  });
  const output = new SVG({fontCache: 'local'});
  return mathjax.document('', {InputJax: input, OutputJax: output});
}

function tex2svg(tex) {
  const doc = newDocument();
  const container = doc.convert(tex, CONVERT_OPTIONS);
  const svg = adaptor.firstChild(container);
  if (!svg || adaptor.kind(svg) !== 'svg') {
    throw new Error('no svg element in the output for: ' + tex);
  }
  const text = adaptor.serializeXML(svg);
  if (/data-mml-node="merror"|data-mjx-error/.test(text)) {
    throw new Error('TeX error in: ' + tex);
  }
  return text;
}

function batch(dir) {
  const rows = readIndex(path.join(dir, 'index.tsv'));
  for (const {name, tex} of rows) {
    let svg;
    try {
      svg = tex2svg(tex);
    } catch (e) {
      throw new Error(`${name}: ${e.message || e}`);
    }
    fs.writeFileSync(path.join(dir, name + '.svg'), svg + '\n');
  }
  process.stderr.write(`MathJax ${MATHJAX_VERSION}: wrote ${rows.length} SVG files\n`);
}

if (require.main === module) {
  const args = process.argv.slice(2);
  try {
    if (args[0] === '--batch' && args.length === 2) {
      batch(args[1]);
    } else if (args.length === 1 && !args[0].startsWith('--')) {
      process.stdout.write(tex2svg(args[0]) + '\n');
    } else {
      process.stderr.write('usage: node tex2svg-v3.js TEX | node tex2svg-v3.js --batch DIR\n');
      process.exit(2);
    }
  } catch (e) {
    process.stderr.write(String(e.message || e) + '\n');
    process.exit(1);
  }
}

module.exports = {tex2svg, MATHJAX_VERSION, PACKAGES, CONVERT_OPTIONS};
