// Transformation files and the documents they read: the input is a transformation file, a
// NUL byte and a document. A file that opens must read any document into a dataset whose
// every row, at every depth, has every field; failures are QuenbyErrors only.

#include "documents/transforms/xmltransform.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"

namespace {

void walk(Dataset& set, int depth) {
  FUZZ_CHECK(depth < 64, "nesting deeper than any transformation declares");
  int rows = 0;
  for (set.first(); !set.eof(); set.next()) {
    FUZZ_CHECK(set.recNo() == rows, "the cursor skips a row");
    ++rows;
    for (const FieldDef& field : set.fieldDefs().fields) {
      if (field.type == FieldType::Nested) {
        walk(set.nested(field.name), depth + 1);
      } else {
        const QString text = set.text(field.name);
        FUZZ_CHECK(!set.isNull(field.name) || text.isEmpty(), "a null field has a text");
      }
    }
    if (rows > set.recordCount()) break;
  }
  FUZZ_CHECK(rows == set.recordCount(), "the cursor does not visit every row");
  if (!set.fieldDefs().fields.empty() && set.fieldDefs().fields.front().type != FieldType::Nested) {
    set.sortBy({set.fieldDefs().fields.front().name});
    FUZZ_CHECK(set.recordCount() == rows, "sorting changes the number of rows");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = fuzzBytes(data, size);
  const qsizetype split = input.indexOf('\0');
  const QByteArray transformText = split < 0 ? input : input.left(split);
  const QByteArray documentText = split < 0 ? QByteArray() : input.mid(split + 1);
  try {
    const XmlTransform transform = XmlTransform::parse(transformText, QStringLiteral("fuzz.xtr"));
    const auto document = XmlDocument::parse(documentText);
    Dataset set = transform.read(*document);
    walk(set, 0);
  } catch (const QuenbyError&) {
  }
  return 0;
}
