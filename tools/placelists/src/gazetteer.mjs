// The stand-in geocoder's gazetteer: populated places with the names a geocoding answer gives
// for them (the place, its second- and first-level region, its country), and the folding of
// letters by which the stand-in matches a typed name whatever its case and accents.
import { newerPlaces } from './geo.mjs';
import { PLAIN_LETTERS, cleanField, compareCodeUnits } from './names.mjs';
import { EXCLUDED_FEATURES, regionOf } from './world.mjs';

// Norway has every place of 500 or more (the Norwegian answers are what the lookup reads
// most carefully); abroad the floor keeps the committed file to a few megabytes.
export const GAZETTEER_FLOOR_ABROAD = 5000;

const MARKS = /[\u0300-\u036f]/g;

// The form in which a typed name and a place name are compared: plain letters (as the
// addresses write them), no marks, lower case. "Tromso" and "TROMSØ" both give "tromso".
export function searchFold(text) {
  const plain = [...text.normalize('NFD')].map((ch) => PLAIN_LETTERS[ch] ?? ch).join('').replace(MARKS, '');
  return plain.toLowerCase().normalize('NFD').replace(MARKS, '');
}

// The folding of every character beyond ASCII that the names hold, with its other case and
// the combining marks (a decomposed query folds like a composed one). The stand-in folds a
// text character by character with this table and lower-cases ASCII itself; any other
// character stays as it is.
export function foldTable(names) {
  const chars = new Set();
  const add = (ch) => {
    if ([...ch].length === 1 && ch.codePointAt(0) > 0x7f) chars.add(ch);
  };
  for (const name of names) {
    for (const ch of name) {
      add(ch);
      add(ch.toLowerCase());
      add(ch.toUpperCase());
    }
  }
  for (let cp = 0x300; cp <= 0x36f; cp += 1) chars.add(String.fromCodePoint(cp));
  return [...chars]
      .sort((a, b) => a.codePointAt(0) - b.codePointAt(0))
      .map((ch) => [ch, searchFold(ch)])
      .filter(([ch, fold]) => fold !== ch);
}

// The table applied as the stand-in applies it.
export function foldWithTable(text, table) {
  const map = new Map(table);
  return [...text].map((ch) => map.get(ch) ?? (/[A-Z]/.test(ch) ? ch.toLowerCase() : ch)).join('');
}

// A region name as an answer gives it and a forecast address can carry it; nothing when the
// name is only a code.
function regionName(name) {
  const clean = cleanField(name).replace(/\//g, '-');
  return /\p{Ll}/u.test(clean) ? clean : '';
}

const rounded = (value) => String(Math.round(Number(value) * 1000) / 1000);

export function buildGazetteer(src, norwayRecords) {
  const stats = { norway: 0, abroad: 0, withLevel2: 0, inCountry: 0, codeRegions: 0 };
  const places = norwayRecords.map((r) => ({
    name: r.name, population: r.population ?? 0, lat: rounded(r.fields[8]), lon: rounded(r.fields[9]),
    code: 'NO', level1: r.fields[7], level2: r.fields[6],
  }));
  stats.norway = places.length;

  const newer = newerPlaces(src.cities);
  const rows = src.geonames.filter((r) => r.countryCode !== 'NO' && r.countryCode !== '' &&
      r.population >= GAZETTEER_FLOOR_ABROAD && !EXCLUDED_FEATURES.has(r.featureCode) && !r.name.includes('/'));
  for (const row of rows) {
    const code = row.countryCode.toUpperCase();
    const country = src.countries.en[code];
    if (!country) throw new Error(`no country name for ${code}`);
    let level1;
    try {
      level1 = regionOf(row, src.admin1, newer, country);
    } catch {
      // The lists stop on a region named only by a code; the gazetteer leaves it out.
      stats.codeRegions += 1;
      level1 = { name: cleanField(country), how: 'country' };
    }
    // The second level only from the same place, whose first level it belongs to.
    const same = level1.how === 'same' || level1.how === 'moved' ? newer.same(row) ?? newer.moved(row) : null;
    const level2 = same && same.admin2 ? regionName(src.admin2[`${code}.${same.admin1}.${same.admin2}`] ?? '') : '';
    if (level1.how === 'country') stats.inCountry += 1;
    if (level2) stats.withLevel2 += 1;
    places.push({ name: cleanField(row.name), population: row.population, lat: rounded(row.latitude),
      lon: rounded(row.longitude), code, level1: level1.name, level2, id: Number(row.geonameid) });
  }
  stats.abroad = places.length - stats.norway;
  places.sort((a, b) => b.population - a.population || compareCodeUnits(a.code, b.code) ||
      compareCodeUnits(a.name, b.name) || (a.id ?? 0) - (b.id ?? 0));

  const table = foldTable(places.map((p) => p.name));
  for (const p of places) {
    if (foldWithTable(p.name, table) !== searchFold(p.name)) {
      throw new Error(`"${p.name}" folds differently character by character`);
    }
  }
  return { places, table, countries: src.countries.en, stats };
}

// The file the stand-in reads: UTF-8 lines of TAB-separated fields, each line's kind first.
//   F  character  folded form
//   C  country code  English name
//   R  country code  first-level region  second-level region (may be empty)
//   P  name  population  latitude  longitude  region (number of its R line, from 0)
export function gazetteerText({ places, table, countries }) {
  const lines = ['# The stand-in geocoder\'s gazetteer, made by tools/placelists/generate.sh (SOURCES.md).'];
  for (const [ch, fold] of table) lines.push(`F\t${ch}\t${fold}`);
  const codes = [...new Set(places.map((p) => p.code))].sort(compareCodeUnits);
  for (const code of codes) lines.push(`C\t${code}\t${cleanField(countries[code])}`);
  const regions = new Map();
  const placeLines = [];
  for (const p of places) {
    const key = `${p.code}\t${p.level1}\t${p.level2}`;
    if (!regions.has(key)) regions.set(key, regions.size);
    placeLines.push(`P\t${p.name}\t${p.population}\t${p.lat}\t${p.lon}\t${regions.get(key)}`);
  }
  for (const key of regions.keys()) lines.push(`R\t${key}`);
  for (const line of [...lines, ...placeLines]) {
    if (/[\r\n]/.test(line) || (!line.startsWith('#') && !line.split('\t')[1])) {
      throw new Error(`gazetteer line would not read back: ${JSON.stringify(line)}`);
    }
  }
  return `${[...lines, ...placeLines].join('\n')}\n`;
}
