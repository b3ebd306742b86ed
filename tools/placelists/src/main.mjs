// Writes the two place lists, their source notes and the first-letter index from the open
// data installed in a node_modules folder: node main.mjs MODULES REPOSITORY_ROOT
import fs from 'node:fs';
import path from 'node:path';

import { INPUTS, loadSources, packageVersion } from './sources.mjs';
import { letterIndexSource, letterRows, sortedNames } from './letterindex.mjs';
import { NOREG_FIELDS, VERDA_FIELDS, listText } from './listfile.mjs';
import { buildGazetteer, gazetteerText } from './gazetteer.mjs';
import { buildNorway } from './norway.mjs';
import { gazetteerSourcesText, sourcesText } from './sourcesdoc.mjs';
import { buildWorld } from './world.mjs';

const [modules, root] = process.argv.slice(2);
if (!modules || !root) {
  console.error('usage: node main.mjs MODULES REPOSITORY_ROOT');
  process.exit(2);
}

const inputs = INPUTS.map((input) => ({ ...input, version: packageVersion(modules, input.pkg) }));
const src = loadSources(modules);
const norway = buildNorway(src);
const world = buildWorld(src);
const names = sortedNames(norway.records, world.records);
const gazetteer = buildGazetteer(src, norway.records);

const write = (relative, text) => {
  fs.writeFileSync(path.join(root, relative), text, 'utf8');
  console.log(`wrote ${relative}`);
};
write('resources/places/noreg.txt.in', listText(norway.records, NOREG_FIELDS));
write('resources/places/verda.txt.in', listText(world.records, VERDA_FIELDS));
write('resources/places/SOURCES.md', sourcesText(inputs, norway, world));
write('src/places/PlaceLetterIndex.cpp', letterIndexSource(letterRows(names), names.length, inputs));
write('tools/standin/data/gazetteer.tsv', gazetteerText(gazetteer));
write('tools/standin/data/SOURCES.md', gazetteerSourcesText(inputs, gazetteer));
console.log(`noreg: ${norway.records.length} records, verda: ${world.records.length} records`);
console.log(`municipalities: ${JSON.stringify(norway.stats)}`);
console.log(`abroad: ${JSON.stringify(world.stats)}`);
console.log(`gazetteer: ${JSON.stringify(gazetteer.stats)}`);
