// The generator's rules on small made-up inputs: field cleaning, addresses, types, the list
// form, the letter index and how Norwegian places find their current municipality.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { letterIndexSource, letterRows, sortedNames } from '../src/letterindex.mjs';
import { NOREG_FIELDS, listText } from '../src/listfile.mjs';
import { addressSegment, cleanField, forecastAddress, heightOf } from '../src/names.mjs';
import { NORWAY_TYPES, buildNorway, norwayType } from '../src/norway.mjs';
import { WORLD_TYPES, norwegianNames, regionName, selectWorldPlaces, worldType } from '../src/world.mjs';

describe('names', () => {
  it('keeps separators out of fields and composes letters', () => {
    assert.equal(cleanField('Sogn\tog\r\nFjordane '), 'Sogn og Fjordane');
    assert.equal(cleanField('A\u030Al'), '\u00C5l');
    assert.equal(cleanField(undefined), '');
  });
  it('writes blanks as "_" and nothing else escaped', () => {
    assert.equal(addressSegment("Møre og Romsdal"), 'Møre_og_Romsdal');
    assert.equal(addressSegment("People's Republic"), "People's_Republic");
    assert.throws(() => addressSegment('Zanzibar Urban/West'));
    assert.throws(() => addressSegment(''));
    assert.equal(forecastAddress(['Norway', 'Vestland', 'Bergen', 'Bergen']),
        '@TOVO_FORECAST_SITE@/place/Norway/Vestland/Bergen/Bergen/forecast.xml');
  });
  it('takes the elevation, else the terrain height, else nothing', () => {
    const cases = [
      [{ elevation: '12', dem: '30' }, '12'],
      [{ elevation: '', dem: '30' }, '30'],
      [{ elevation: '', dem: '-9999' }, ''],
      [{ elevation: '', dem: '' }, ''],
    ];
    for (const [row, height] of cases) assert.equal(heightOf(row), height, JSON.stringify(row));
  });
});

describe('place types', () => {
  it('follows feature code, then population', () => {
    const cases = [
      ['PPLC', 100, NORWAY_TYPES.capital, WORLD_TYPES.capital],
      ['PPLA', 100, NORWAY_TYPES.city, WORLD_TYPES.city],
      ['PPLA2', 19999, NORWAY_TYPES.centre, WORLD_TYPES.town],
      ['PPLA2', 20000, NORWAY_TYPES.city, WORLD_TYPES.city],
      ['PPL', 2000, NORWAY_TYPES.town, WORLD_TYPES.town],
      ['PPL', 1999, NORWAY_TYPES.village, WORLD_TYPES.village],
    ];
    for (const [code, population, norway, world] of cases) {
      assert.deepEqual(norwayType(code, population), norway, `${code} ${population}`);
      assert.deepEqual(worldType(code, population), world, `${code} ${population}`);
    }
  });
});

describe('list form', () => {
  const record = (name, first = '0301') => ({ name, fields: [first, name, ...Array(12).fill('x')] });
  it('ends every field with a TAB and every record with a line break', () => {
    assert.equal(listText([record('A'), record('B', '4601')], NOREG_FIELDS),
        `0301\tA\t${'x\t'.repeat(12)}\n4601\tB\t${'x\t'.repeat(12)}\n`);
  });
  it('refuses fields that would break the form', () => {
    assert.throws(() => listText([record('A\tB')], NOREG_FIELDS));
    assert.throws(() => listText([record('A\nB')], NOREG_FIELDS));
    assert.throws(() => listText([record('@TOVO_FORECAST_SITE@')], NOREG_FIELDS));
    assert.throws(() => listText([record('A', '')], NOREG_FIELDS));
    assert.throws(() => listText([{ name: 'A', fields: ['1', 'A'] }], NOREG_FIELDS));
  });
});

describe('letter index', () => {
  it('sorts like the application: NFD code units, stable, Norway first', () => {
    const no = ['Bergen', 'Ål', 'Aurland', 'Same'].map((name) => ({ name }));
    const ww = ['A\u030Al', 'Zagreb', 'al-Hillah', 'Ærø', 'Ørsta', 'Örebro', 'Oslo'].map((name) => ({ name }));
    assert.deepEqual(sortedNames(no, ww), ['Aurland', 'Ål', 'A\u030Al', 'Bergen', 'Oslo', 'Örebro',
      'Same', 'Zagreb', 'al-Hillah', 'Ærø', 'Ørsta']);
  });
  it('holds each run of a letter and the whole list for "ö"', () => {
    const rows = letterRows(['Alta', 'Ål', 'Ävre', 'Bø', 'Örebro', 'alta', 'ørsta']);
    const row = (letter) => rows.find((r) => r.letter === letter).blocks;
    assert.deepEqual(row('a'), [{ first: 0, count: 1 }, { first: 5, count: 1 }]);
    assert.deepEqual(row('å'), [{ first: 1, count: 1 }]);
    assert.deepEqual(row('b'), [{ first: 3, count: 1 }]);
    assert.deepEqual(row('ø'), [{ first: 6, count: 1 }]);
    assert.deepEqual(row('ö'), [{ first: 0, count: 7 }]);
    assert.equal(rows.length, 30);
    assert.equal(rows.filter((r) => r.letter === 'ä').length, 0);
  });
  it('writes lines within the column limit', () => {
    const rows = [{ letter: 'a', blocks: Array.from({ length: 40 }, (_, i) => ({ first: i * 2000, count: 1 })) }];
    const source = letterIndexSource(rows, 80000, [{ pkg: 'p', version: '1' }]);
    for (const line of source.split('\n')) assert.ok(line.length <= 100, line);
    const numbers = [...source.matchAll(/\{(\d+), 1\}/g)].map((m) => Number(m[1]));
    assert.deepEqual(numbers, rows[0].blocks.map((b) => b.first));
  });
});

describe('world places', () => {
  const row = (geonameid, name, population, featureCode = 'PPL', countryCode = 'SE') =>
    ({ geonameid, name, asciiname: name, population, featureCode, countryCode, timezone: 'Europe/Stockholm' });
  it('takes every capital, then the largest, never Norway or sections', () => {
    const rows = [row('1', 'Big', 900), row('2', 'Cap', 5, 'PPLC'), row('3', 'Part', 800, 'PPLX'),
      row('4', 'Oslo', 1000, 'PPL', 'NO'), row('5', 'Mid', 500), row('6', 'Small', 100)];
    assert.deepEqual(selectWorldPlaces(rows, 3).map((r) => r.name), ['Big', 'Mid', 'Cap']);
  });
  it('uses a CLDR name only for the place its time zone is named after', () => {
    const exemplar = { en: {}, nb: { 'Europe/Vienna': 'Wien' }, nn: {} };
    assert.deepEqual(norwegianNames({ name: 'Vienna', asciiname: 'Vienna', timezone: 'Europe/Vienna' }, exemplar),
        { nb: 'Wien', nn: 'Wien' });
    assert.deepEqual(norwegianNames({ name: 'Graz', asciiname: 'Graz', timezone: 'Europe/Vienna' }, exemplar),
        { nb: 'Graz', nn: 'Graz' });
  });
  it('names the region, else gives its code', () => {
    const admin1 = { 'SE.26': 'Stockholm', 'TZ.15': 'Zanzibar Urban/West' };
    assert.equal(regionName({ countryCode: 'SE', admin1: '26' }, admin1), 'Stockholm');
    assert.equal(regionName({ countryCode: 'TZ', admin1: '15' }, admin1), '15');
    assert.equal(regionName({ countryCode: 'MR', admin1: '' }, admin1), '00');
  });
});

describe('Norwegian municipalities', () => {
  const place = (geonameid, name, lat, admin2, population) => ({ geonameid, name, latitude: lat,
    longitude: '10.0', countryCode: 'NO', admin1: '30', admin2, population, featureCode: 'PPL',
    elevation: '', dem: '5' });
  const sources = (geonames, cities) => ({
    geonames,
    cities,
    admin1: { 'NO.01': 'Akershus', 'NO.12': 'Oslo' },
    admin2: { 'NO.01.3205': 'Lillestrøm', 'NO.01.3207': 'Nordre Follo', 'NO.12.0301': 'Oslo' },
  });
  const city = (name, lat, admin2) => ({ name, lat, lng: '10.0', country: 'NO', admin2 });

  it('places each in its current municipality and adds a centre where none is', () => {
    const src = sources(
        [place('1', 'Lillestrøm', '59.95', '3030', 5000), place('2', 'Oslo', '59.91', '0301', 9000),
          place('3', 'Kjeller', '59.97', '3030', 600)],
        [city('Lillestrøm', '59.95', '3205'), city('Oslo', '59.91', '0301'),
          city('Ski', '59.71', '3207'), city('Langhus', '59.75', '3207')]);
    const { records, stats } = buildNorway(src);
    const byName = Object.fromEntries(records.map((r) => [r.name, r.fields]));
    assert.deepEqual(records.map((r) => r.name), ['Oslo', 'Lillestrøm', 'Kjeller', 'Langhus']);
    assert.equal(byName.Kjeller[0], '3205');
    assert.equal(byName.Kjeller[7], 'Akershus');
    assert.equal(byName.Oslo[2], '1');
    assert.equal(byName.Langhus[5], 'Municipal centre');
    assert.equal(byName.Langhus[13], '@TOVO_FORECAST_SITE@/place/Norway/Akershus/Nordre_Follo/Langhus/forecast.xml');
    assert.equal(byName.Langhus[11], '@TOVO_FORECAST_SITE@/place/Noreg/Akershus/Nordre_Follo/Langhus/forecast.xml');
    assert.deepEqual([stats.matched, stats.unchangedNumber, stats.oldNumber], [2, 0, 1]);
    assert.equal(stats.addedCentres.length, 1);
  });
  it('stops when a municipality has no place in any source', () => {
    const src = sources([place('2', 'Oslo', '59.91', '0301', 9000)], [city('Oslo', '59.91', '0301')]);
    assert.throws(() => buildNorway(src), /3205 Lillestrøm/);
  });
});
