// Text rules shared by both lists: what a field may hold, how a name stands in a forecast
// address, and the one ordering the application sorts by.

// The list file separates fields by TAB and records by the line break after the last TAB,
// so neither may stand inside a field.
export function cleanField(text) {
  return String(text ?? '').replace(/[\t\r\n]+/g, ' ').trim().normalize('NFC');
}

// A name as one segment of a forecast address: blanks become "_", nothing else changes.
export function addressSegment(name) {
  const segment = cleanField(name).replace(/ /g, '_');
  if (segment === '' || segment.includes('/')) {
    throw new Error(`name cannot stand in a forecast address: "${name}"`);
  }
  return segment;
}

export const SITE = '@TOVO_FORECAST_SITE@';

export function forecastAddress(segments) {
  return `${SITE}/place/${segments.map(addressSegment).join('/')}/forecast.xml`;
}

// Height above sea level: the surveyed elevation, else the terrain model's value (GeoNames
// writes -9999 for "no data" there); empty when neither is known.
export function heightOf(row) {
  if (row.elevation !== undefined && row.elevation !== '') return String(Number(row.elevation));
  if (row.dem !== undefined && row.dem !== '' && Number(row.dem) !== -9999) return String(Number(row.dem));
  return '';
}

// The application's plain comparison: canonical decomposition, then UTF-16 code units.
export function sortKey(name) {
  return name.normalize('NFD');
}

export function compareKeys(a, b) {
  if (a < b) return -1;
  return a > b ? 1 : 0;
}

// Plain code-unit order, for deterministic ties in the generator's own orderings.
export function compareCodeUnits(a, b) {
  return compareKeys(String(a), String(b));
}
