#pragma once

// Hand-made ZIP archives for the import tests: stored entries with any name and any declared
// size, so that archives no honest writer makes (names with "..", absolute names, entries
// claiming to be huge) can be fed to the reader.

#include <QByteArray>
#include <QString>
#include <vector>

struct ZipEntry {
  QByteArray name;
  QByteArray data;
  // The uncompressed size the directory claims; -1: the true size.
  qint64 claimedSize = -1;
};

inline quint32 zipCrc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<quint8>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void zipPut(QByteArray& out, quint32 value, int size) {
  for (int i = 0; i < size; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The bytes of an archive of stored entries with `comment` (null: no comment).
inline QByteArray zipArchive(const std::vector<ZipEntry>& entries,
                             const QByteArray& comment = {}) {
  QByteArray out;
  QByteArray directory;
  for (const ZipEntry& entry : entries) {
    const quint32 offset = static_cast<quint32>(out.size());
    const quint32 crc = zipCrc32(entry.data);
    const auto size = static_cast<quint32>(entry.data.size());
    const auto claimed =
        static_cast<quint32>(entry.claimedSize < 0 ? entry.data.size() : entry.claimedSize);
    const auto nameSize = static_cast<quint32>(entry.name.size());
    zipPut(out, 0x04034b50, 4);
    zipPut(out, 20, 2);
    zipPut(out, 0, 2);
    zipPut(out, 0, 2);  // stored
    zipPut(out, 0, 2);
    zipPut(out, 0x21, 2);  // 1980-01-01
    zipPut(out, crc, 4);
    zipPut(out, size, 4);
    zipPut(out, claimed, 4);
    zipPut(out, nameSize, 2);
    zipPut(out, 0, 2);
    out += entry.name;
    out += entry.data;

    zipPut(directory, 0x02014b50, 4);
    zipPut(directory, 20, 2);
    zipPut(directory, 20, 2);
    zipPut(directory, 0, 2);
    zipPut(directory, 0, 2);
    zipPut(directory, 0, 2);
    zipPut(directory, 0x21, 2);
    zipPut(directory, crc, 4);
    zipPut(directory, size, 4);
    zipPut(directory, claimed, 4);
    zipPut(directory, nameSize, 2);
    zipPut(directory, 0, 2);
    zipPut(directory, 0, 2);
    zipPut(directory, 0, 2);
    zipPut(directory, 0, 2);
    zipPut(directory, 0, 4);
    zipPut(directory, offset, 4);
    directory += entry.name;
  }
  const auto directoryOffset = static_cast<quint32>(out.size());
  out += directory;
  zipPut(out, 0x06054b50, 4);
  zipPut(out, 0, 2);
  zipPut(out, 0, 2);
  zipPut(out, static_cast<quint32>(entries.size()), 2);
  zipPut(out, static_cast<quint32>(entries.size()), 2);
  zipPut(out, static_cast<quint32>(directory.size()), 4);
  zipPut(out, directoryOffset, 4);
  zipPut(out, static_cast<quint32>(comment.size()), 2);
  out += comment;
  return out;
}

// One central-directory record of an archive, as read back from its bytes.
struct ZipDirectoryRecord {
  QByteArray name;
  quint16 flags;
  quint16 method;
  quint16 dosDate;
  quint16 localFlags;
};

inline quint32 zipGet(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<quint8>(bytes[at + i]);
  return value;
}

// The central directory of an archive without archive-level oddities (no ZIP64, comment at
// most 64 bytes); empty when its end record is not found.
inline std::vector<ZipDirectoryRecord> zipDirectory(const QByteArray& bytes) {
  std::vector<ZipDirectoryRecord> records;
  qsizetype end = -1;
  for (qsizetype at = bytes.size() - 22; at >= 0 && at >= bytes.size() - 22 - 64; --at)
    if (zipGet(bytes, at, 4) == 0x06054b50) {
      end = at;
      break;
    }
  if (end < 0) return records;
  qsizetype at = zipGet(bytes, end + 16, 4);
  for (quint32 i = 0; i < zipGet(bytes, end + 10, 2); ++i) {
    const auto nameSize = zipGet(bytes, at + 28, 2);
    const qsizetype local = zipGet(bytes, at + 42, 4);
    records.push_back({bytes.mid(at + 46, nameSize), quint16(zipGet(bytes, at + 8, 2)),
                       quint16(zipGet(bytes, at + 10, 2)), quint16(zipGet(bytes, at + 14, 2)),
                       quint16(zipGet(bytes, local + 6, 2))});
    at += 46 + nameSize + zipGet(bytes, at + 30, 2) + zipGet(bytes, at + 32, 2);
  }
  return records;
}
