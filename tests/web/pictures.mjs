// What the picture tests share: PNG files made here to be opened on the
// page (a small picture with the text chunks given, as another program or
// a hostile hand would write one), the files the page refuses with the
// reasons its notice gives, and a file given to the page by dropping it.
import { deflateSync } from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}
function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const sum = Buffer.alloc(4);
  sum.writeUInt32BE(crc(body));
  return Buffer.concat([length, body, sum]);
}

// A 2x2 picture with the given tEXt chunks, each [keyword, text bytes].
export function pngWith(texts) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(2, 0);
  header.writeUInt32BE(2, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.from([0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255]);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header),
    ...texts.map(([keyword, text]) => chunk('tEXt', Buffer.concat([Buffer.from(keyword, 'latin1'), Buffer.from([0]),
                                                                 Buffer.from(text)]))),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const manyCharges = Array.from({ length: 60 }, () => '300,200,5').join(';');

// Files the page must refuse, changing nothing, with its reason. saved is
// a picture the page saved (a Buffer), cut short for one of them.
export function refusedFiles(saved) {
  return [
    { file: 'a text file', bytes: Buffer.from('200,100,10;400,300,10\n'), reason: 'это не рисунок PNG' },
    { file: 'a picture from elsewhere', bytes: pngWith([['Comment', Buffer.from('a photograph')]]),
      reason: 'в рисунке нет расстановки зарядов: его сохранила не эта программа' },
    { file: 'a saved picture cut short', bytes: saved.subarray(0, Math.floor(saved.length / 2)),
      reason: 'рисунок обрезан: файл неполный' },
    { file: 'a chunk too long', bytes: pngWith([['kalvero layout', Buffer.from('charges=' + '1'.repeat(2000))]]),
      reason: 'расстановка зарядов в рисунке длиннее, чем бывает' },
    { file: 'a chunk not in UTF-8', bytes: pngWith([['kalvero layout', Buffer.from([0x63, 0x68, 0xFF, 0xFE])]]),
      reason: 'расстановка зарядов в рисунке — не текст' },
    { file: 'a chunk of 60 charges', bytes: pngWith([['kalvero layout', Buffer.from('charges=' + manyCharges)]]),
      reason: 'в ней зарядов 60, а больше 20 не бывает' },
  ];
}

// The file dropped on the page, as a file from the desktop is: its bytes
// in a drop event's DataTransfer.
export function dropFile(tab, bytes, name = 'kalvero.png') {
  return tab.evaluate(({ b64, name }) => {
    const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], name, { type: 'image/png' }));
    const target = document.getElementById('screen');
    for (const type of ['dragenter', 'dragover', 'drop'])
      target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { b64: Buffer.from(bytes).toString('base64'), name });
}

export const notice = (tab) => tab.evaluate(() => {
  const n = document.getElementById('layout-notice');
  return n.hidden ? null : n.textContent;
});
