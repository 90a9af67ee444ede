// The diagnostic look-up tables as the diagnostics open them: the table and its read
// transformation written at start-up, then read into a keyed dataset.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <chrono>
#include <functional>
#include <thread>

#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "documents/transforms/xmltransform.h"
#include "documents/xml/xmldocument.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"

namespace {

struct Table {
  const char* name;
  int rows;
  QStringList fields;
  const char* key;
};

const QStringList kBits{"BitPosition", "Type", "Description"};
const QStringList kTroubles{"BitPosition", "Name", "Description"};
const QStringList kLoopStatus{"ID", "StatusType", "Byte", "Bit", "Loop", "Description"};

const Table kTables[] = {
    {"DeviceStateBits_Lookup", 32, kBits, "BitPosition"},
    {"DeviceStateBits_4Loop_Lookup", 32, kBits, "BitPosition"},
    {"InternalSensorTroubleBits_Lookup", 32, kTroubles, "BitPosition"},
    {"InternalModuleTroubleBits_Lookup", 32, kTroubles, "BitPosition"},
    {"LoopStatus_Lookup", 64, kLoopStatus, "ID"},
    {"LoopStatus_4Loop_Lookup", 168, kLoopStatus, "ID"},
    {"MappingErrors_Lookup",
     24,
     {"Value", "MapError", "Description", "Data1", "Data2", "Sol"},
     "Value"},
    {"MessageCounters_Lookup", 76, {"Value", "DisplayMsg", "Msg"}, "Value"},
    {"SystemStatus_Lookup", 24, {"ID", "Byte", "Bit", "Description"}, "ID"},
};

QStringList fieldNames(const Dataset& set) {
  QStringList names;
  for (const FieldDef& f : set.fieldDefs().fields) names << f.name;
  return names;
}

class LookupTables : public ::testing::Test {
 protected:
  void SetUp() override { WriteStartupFiles(TChannel::Vexo_Tarn, 0); }
  TempHome home;
};

// Every row of the table file, found by its key, holds exactly the attributes of its
// element: the same texts, numbers for the integer fields, null where the element has none.
TEST_F(LookupTables, HoldExactlyTheRowsOfTheirFileWithTheirKeyCurrent) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    Dataset set = OpenLookupTable(t.name);
    EXPECT_EQ(fieldNames(set), t.fields);
    EXPECT_EQ(set.keyField(), t.key);
    ASSERT_EQ(set.recordCount(), t.rows);

    const auto file = XmlDocument::load(VexoFiles().AppPath() + t.name + ".XML");
    int items = 0;
    for (pugi::xml_node item : file->dom().document_element().children()) {
      ++items;
      const QString key = QString::fromUtf8(item.attribute(t.key).value());
      ASSERT_TRUE(set.findKey(key)) << key.toStdString();
      for (const QString& field : t.fields) {
        const pugi::xml_attribute attr = item.attribute(field.toUtf8().constData());
        EXPECT_EQ(set.isNull(field), !attr) << field.toStdString() << " of " << key.toStdString();
        EXPECT_EQ(set.text(field), QString::fromUtf8(attr.value())) << field.toStdString();
      }
      for (pugi::xml_attribute attr : item.attributes())
        EXPECT_TRUE(t.fields.contains(QString::fromUtf8(attr.name()))) << attr.name();
    }
    EXPECT_EQ(items, t.rows);
  }
}

TEST_F(LookupTables, KeepNumbersWholeAndAbsentValuesNull) {
  Dataset errors = OpenLookupTable("MappingErrors_Lookup");
  ASSERT_TRUE(errors.findKey(19));
  EXPECT_TRUE(errors.isNull("Data1"));
  EXPECT_FALSE(errors.isNull("Data2"));
  ASSERT_TRUE(errors.findKey(22));
  EXPECT_EQ(errors.text("MapError"), "MAP CUR CHAIN TBL ERROR");  // wider than its field: whole
  // A text key is ordered as text and searched with the number's decimal text.
  errors.first();
  EXPECT_EQ(errors.text("Value"), "0");
  errors.next();
  EXPECT_EQ(errors.text("Value"), "1");
  errors.next();
  EXPECT_EQ(errors.text("Value"), "10");

  Dataset loops = OpenLookupTable("LoopStatus_4Loop_Lookup");
  loops.last();
  EXPECT_EQ(loops.number("ID"), 168);
  // Undefined bits carry the loop -1 as a number.
  Dataset twoLoops = OpenLookupTable("LoopStatus_Lookup");
  int undefined = 0;
  for (twoLoops.first(); !twoLoops.eof(); twoLoops.next())
    undefined += twoLoops.number("Loop") == -1;
  EXPECT_EQ(undefined, 2);
}

// A table read before is the table its files give now: each change of either file, however it
// was made, shows in the next read. The files are left a while before each read, so that the
// reads are ones that may be kept and answered from what was kept.
TEST_F(LookupTables, ShowEveryChangeOfTheirFilesInTheNextRead) {
  const QString folder = VexoFiles().AppPath();
  const QString data = folder + "MappingErrors_Lookup.XML";
  const QString transform = folder + "MappingErrors_Lookup_FromXML.XTR";
  const auto contentOf = [](const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
  };
  const auto write = [](const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
  };
  const QByteArray originalData = contentOf(data);
  const QByteArray originalTransform = contentOf(transform);
  // The same number of bytes: "MAP CUR CHAIN TBL ERROR" becomes "MAP CUR CHAIN TBL FAULT".
  QByteArray changedData = originalData;
  changedData.replace("MAP CUR CHAIN TBL ERROR", "MAP CUR CHAIN TBL FAULT");
  ASSERT_NE(changedData, originalData);
  const struct Change {
    const char* what;
    std::function<void()> make;
    QString mapError;  // of row 22 (none where the data file is gone: the read fails)
  } changes[] = {
      {"the data rewritten in place, as long as before and its modification time put back",
       [&] {
         const QByteArray path = QFile::encodeName(data);
         struct stat status {};
         ASSERT_EQ(::stat(path.constData(), &status), 0);
         write(data, changedData);
         const timespec times[2] = {status.st_atim, status.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
       },
       "MAP CUR CHAIN TBL FAULT"},
      {"the data replaced by another file", [&] {
         write(data + ".new", originalData);
         ASSERT_TRUE(QFile::remove(data));
         ASSERT_TRUE(QFile::rename(data + ".new", data));
       },
       "MAP CUR CHAIN TBL ERROR"},
      {"the transformation selecting the field from an attribute no row holds", [&] {
         QByteArray bytes = originalTransform;
         ASSERT_TRUE(bytes.contains("from=\"@MapError\""));
         write(transform, bytes.replace("from=\"@MapError\"", "from=\"@MapFault\""));
       },
       ""},
      {"the transformation as it was", [&] { write(transform, originalTransform); },
       "MAP CUR CHAIN TBL ERROR"},
      {"the data removed", [&] { ASSERT_TRUE(QFile::remove(data)); }, {}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Dataset before = OpenLookupTable("MappingErrors_Lookup");
    ASSERT_TRUE(before.findKey(22));
    change.make();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (!QFile::exists(data)) {
      EXPECT_THROW(OpenLookupTable("MappingErrors_Lookup"), QuenbyError);
      continue;
    }
    Dataset after = OpenLookupTable("MappingErrors_Lookup");
    ASSERT_TRUE(after.findKey(22));
    EXPECT_EQ(after.text("MapError"), change.mapError);
  }
}

}  // namespace
