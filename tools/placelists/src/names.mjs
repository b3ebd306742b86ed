// Text rules shared by both lists: what a field may hold, how a name stands in a forecast
// address, and the one ordering the application sorts by.

// The list file separates fields by TAB and records by the line break after the last TAB,
// so neither may stand inside a field.
export function cleanField(text) {
  return String(text ?? '').replace(/[\t\r\n]+/g, ' ').trim().normalize('NFC');
}

// Letters that have no canonical decomposition into a plain letter and a mark, with the plain
// letters English writes for them; also the typographic apostrophes, the ayn and hamza signs
// of transliterations and the dash.
export const PLAIN_LETTERS = {
  'ı': 'i', 'Ł': 'L', 'ł': 'l', 'Đ': 'D', 'đ': 'd', 'Ð': 'D', 'ð': 'd', 'Ħ': 'H', 'ħ': 'h',
  'Ə': 'E', 'ə': 'e', 'ǝ': 'e', 'Ø': 'O', 'ø': 'o', 'Æ': 'AE', 'æ': 'ae', 'Œ': 'OE', 'œ': 'oe',
  'ß': 'ss', 'Þ': 'Th', 'þ': 'th', '‘': "'", '’': "'", 'ʻ': "'", 'ʼ': "'", '–': '-', '—': '-',
};

function isLatin1(text) {
  return [...text].every((ch) => ch.codePointAt(0) <= 0xff);
}

// The form of a name that ISO-8859-1 holds, which is what the forecast request escapes an
// address in: the name itself when it fits, else the whole name in plain letters (marks
// dropped, the letters above replaced), as English writes such names (Hyderābād: Hyderabad,
// Łódź: Lodz, İzmir: Izmir). A name is never half folded: "Lódz" is nobody's spelling.
// Stops on a character it has no plain form for, so that new data cannot slip one through.
export function latin1Form(name) {
  const text = cleanField(name);
  if (isLatin1(text)) return text;
  const plain = [...text.normalize('NFD')]
      .map((ch) => PLAIN_LETTERS[ch] ?? ch)
      .join('')
      .replace(/[\u0300-\u036f]/g, '');
  const left = [...plain].find((ch) => ch.codePointAt(0) > 0x7e);
  if (left !== undefined) {
    throw new Error(`no plain form for "${left}" (U+${left.codePointAt(0).toString(16)}) in "${name}"`);
  }
  return plain;
}

// A name as one segment of a forecast address: its ISO-8859-1 form with "_" for blanks;
// nothing else is escaped here (the forecast request does that).
export function addressSegment(name) {
  const segment = latin1Form(name).replace(/ /g, '_');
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
