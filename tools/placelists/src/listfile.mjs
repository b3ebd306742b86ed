// The list file form the application reads: every field followed by a TAB, one record to a
// line, so the line break opens the next record's first field. Nothing else is written.
import { SITE } from './names.mjs';

export const NOREG_FIELDS = 14;
export const VERDA_FIELDS = 17;

// The address fields start with the site placeholder that the build replaces; the placeholder
// must occur nowhere else, and no field may hold a separator.
function checkRecord(record, fieldCount, addressFields) {
  if (record.fields.length !== fieldCount) {
    throw new Error(`record "${record.name}" has ${record.fields.length} fields, not ${fieldCount}`);
  }
  record.fields.forEach((field, i) => {
    if (typeof field !== 'string') throw new Error(`record "${record.name}": field ${i + 1} is not text`);
    if (/[\t\r\n]/.test(field)) throw new Error(`record "${record.name}": separator in field ${i + 1}`);
    const rest = addressFields.includes(i) && field.startsWith(SITE) ? field.slice(SITE.length) : field;
    if (rest.includes('@')) throw new Error(`record "${record.name}": "@" in field ${i + 1}`);
    if (field !== field.normalize('NFC')) throw new Error(`record "${record.name}": field ${i + 1} not NFC`);
  });
  if (record.fields[0] === '') throw new Error(`record "${record.name}" has no first field`);
}

export function listText(records, fieldCount) {
  const addressFields = [fieldCount - 3, fieldCount - 2, fieldCount - 1];
  for (const record of records) checkRecord(record, fieldCount, addressFields);
  return records.map((r) => r.fields.map((f) => `${f}\t`).join('')).join('\n') + '\n';
}
