// The world list: every capital outside Norway and the largest other populated places,
// with Norwegian names where CLDR gives one and country names in the three forms.
import { cleanField, forecastAddress, heightOf } from './names.mjs';

export const WORLD_SIZE = 3000;

// Sections of larger places, and places that are historical, abandoned or destroyed, are
// not places one asks a forecast for.
export const EXCLUDED_FEATURES = new Set(['PPLX', 'PPLH', 'PPLQ', 'PPLW', 'PPLCH']);

export const WORLD_TYPES = {
  capital: ['Hovudstad', 'Hovedstad', 'Capital'],
  city: ['By', 'By', 'City'],
  town: ['Tettstad', 'Tettsted', 'Town'],
  village: ['Bygd', 'Bygd', 'Village'],
};

export function worldType(featureCode, population) {
  if (featureCode === 'PPLC') return WORLD_TYPES.capital;
  if (featureCode === 'PPLA' || population >= 20000) return WORLD_TYPES.city;
  if (population >= 2000) return WORLD_TYPES.town;
  return WORLD_TYPES.village;
}

const byPopulation = (a, b) => b.population - a.population || Number(a.geonameid) - Number(b.geonameid);

export function selectWorldPlaces(rows, size) {
  const candidates = rows.filter((r) => r.countryCode !== 'NO' && r.countryCode !== '' &&
      !EXCLUDED_FEATURES.has(r.featureCode) && !r.name.includes('/'));
  const capitals = candidates.filter((r) => r.featureCode === 'PPLC');
  const others = candidates.filter((r) => r.featureCode !== 'PPLC').sort(byPopulation);
  return [...capitals, ...others.slice(0, Math.max(0, size - capitals.length))].sort(byPopulation);
}

// CLDR names a city only as the exemplar of its time zone; the Norwegian form applies to
// the place that the zone is named after, recognised by its English name.
export function norwegianNames(row, exemplar) {
  const english = cleanField(row.name);
  const zone = row.timezone;
  const zoneCity = exemplar.en[zone] ?? zone.split('/').pop().replace(/_/g, ' ');
  if (zoneCity !== english && zoneCity !== row.asciiname) return { nb: english, nn: english };
  const nb = cleanField(exemplar.nb[zone] ?? english);
  const nn = cleanField(exemplar.nn[zone] ?? nb);
  return { nb, nn };
}

export function regionName(row, admin1) {
  const name = admin1[`${row.countryCode}.${row.admin1}`];
  // A "/" would split the address, and nothing in it is escaped: such a region goes by code.
  if (name && !name.includes('/')) return cleanField(name);
  // GeoNames' own code for a place assigned to no region.
  return row.admin1 === '' ? '00' : row.admin1;
}

export function buildWorld(src) {
  const stats = { norwegianNames: 0, regionCodes: 0 };
  const records = selectWorldPlaces(src.geonames, WORLD_SIZE).map((row) => {
    const code = row.countryCode.toUpperCase();
    const country = { en: src.countries.en[code], nb: src.countries.nb[code], nn: src.countries.nn[code] };
    if (!country.en || !country.nb || !country.nn) throw new Error(`no country name for ${code}`);
    const english = cleanField(row.name);
    const local = norwegianNames(row, src.exemplar);
    if (local.nb !== english || local.nn !== english) stats.norwegianNames += 1;
    const region = regionName(row, src.admin1);
    if (region !== cleanField(src.admin1[`${row.countryCode}.${row.admin1}`] ?? '')) stats.regionCodes += 1;
    const path = (countryName) => forecastAddress([countryName, region, english]);
    return {
      name: english,
      fields: [code, local.nn, local.nb, english, row.geonameid,
        ...worldType(row.featureCode, row.population), cleanField(country.nn),
        cleanField(country.nb), cleanField(country.en), row.latitude, row.longitude, heightOf(row),
        path(country.nn), path(country.nb), path(country.en)],
    };
  });
  return { records, stats };
}

