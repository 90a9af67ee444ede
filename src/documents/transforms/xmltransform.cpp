/*
 * Turns a transformation file into a plan and runs that plan over XML documents to fill Datasets.
 * makePlan() checks the file, reads the field list from its skeleton with parseFields(), then has
 * parseEach() resolve the selections against those fields, so errors in the file show before any
 * data is read. read() finds the row elements and readRow() fills one row from each, calling
 * itself for nested sets. OpenLookupTable() sits on top: it adds a key to the table and keeps
 * recent tables in a list guarded by a mutex, which it reuses while the stamps of both files still
 * match.
 */
#include "documents/transforms/xmltransform.h"

#include <time.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "documents/xml/filestamp.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"

namespace {

using Path = std::vector<std::string>;

// Far beyond what any transformation of the program needs; a file that goes further is
// refused rather than read by ever deeper recursion.
constexpr int kMaxNesting = 16;
// reach() and firstReached() go one call deeper for each step, so this bounds their recursion too.
constexpr size_t kMaxPathSteps = 32;

// One attribute copied into one field. A selection from "\Info@Title" to "@Title" has the path
// Info and the attribute Title; field is the index of Title in the field list of the enclosing
// Each.
struct Selection {
  int field;
  Path path;  // elements below the row element; empty for the row element itself
  std::string attribute;
};

// Describes how one dataset's rows are made. The path of the top level starts with the document's
// root element, while a nested one starts below the element of the row that holds it. The field
// numbers in selections and nested are indexes into defs.
struct Each {
  Path path;
  std::shared_ptr<const FieldDefs> defs;
  std::vector<Selection> selections;
  std::vector<std::pair<int, std::shared_ptr<const Each>>> nested;  // field, its rows
};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QuenbyError badTransform(const QString& name, const QString& reason) {
  return QuenbyError(QStringLiteral("Invalid transformation file \"%1\": %2").arg(name, reason));
}

// "\A\B" as its element names; "" as none.
Path parsePath(const QString& name, const QString& path) {
  Path steps;
  if (path.isEmpty()) return steps;
  if (!path.startsWith(u'\\'))
    throw badTransform(name,
                       QStringLiteral("the path \"%1\" does not begin with \"\\\"").arg(path));
  // Dropping the leading backslash keeps the split from yielding an empty first step. "\A\B" gives
  // A and B; "\", "\A\" and "\A\\B" each have an empty step and are refused.
  for (const QString& step : path.mid(1).split(u'\\')) {
    if (step.isEmpty())
      throw badTransform(name, QStringLiteral("the path \"%1\" has an empty step").arg(path));
    steps.push_back(step.toStdString());
  }
  if (steps.size() > kMaxPathSteps)
    throw badTransform(name, QStringLiteral("the path \"%1\" is too long").arg(path));
  return steps;
}

FieldType fieldType(const QString& name, const QString& type) {
  if (type == QLatin1String("string")) return FieldType::String;
  if (type == QLatin1String("i4")) return FieldType::I4;
  if (type == QLatin1String("i2")) return FieldType::I2;
  if (type == QLatin1String("nested")) return FieldType::Nested;
  throw badTransform(name, QStringLiteral("the field type \"%1\" is not supported").arg(type));
}

std::shared_ptr<const FieldDefs> parseFields(const QString& name, pugi::xml_node fields,
                                             int depth = 0) {
  // The top level is depth 0. parseEach() descends only into nested fields declared here, so this
  // limit bounds its recursion and that of readRow() as well.
  if (depth > kMaxNesting) throw badTransform(name, QStringLiteral("its fields nest too deeply"));
  auto defs = std::make_shared<FieldDefs>();
  for (pugi::xml_node field : fields.children("FIELD")) {
    FieldDef def;
    def.name = text(field.attribute("attrname").value());
    if (def.name.isEmpty()) throw badTransform(name, QStringLiteral("a field has no name"));
    // indexOf() ignores case, so "Name" and "NAME" count as the same field; lookups by name could
    // never reach the second.
    if (defs->indexOf(def.name) >= 0)
      throw badTransform(name, QStringLiteral("the field \"%1\" is declared twice").arg(def.name));
    def.type = fieldType(name, text(field.attribute("fieldtype").value()));
    def.width = field.attribute("WIDTH").as_int();
    if (def.type == FieldType::Nested)
      def.nested = parseFields(name, field.child("FIELDS"), depth + 1);
    defs->fields.push_back(std::move(def));
  }
  return defs;
}

std::shared_ptr<const Each> parseEach(const QString& name, pugi::xml_node each,
                                      std::shared_ptr<const FieldDefs> defs, Path path) {
  auto plan = std::make_shared<Each>();
  plan->path = std::move(path);
  plan->defs = defs;
  // Children other than Select and SelectEach are passed over without an error.
  for (pugi::xml_node child : each.children()) {
    const QString dest = text(child.attribute("dest").value());
    const QString from = text(child.attribute("from").value());
    if (std::strcmp(child.name(), "Select") == 0) {
      // The last @ parts path from attribute: in "\A\B@Name" it is at 4, giving the path "\A\B"
      // and the attribute "Name". In "@Name" the path is empty, and the value comes from the row
      // element itself.
      const int at = from.lastIndexOf(u'@');
      if (!dest.startsWith(u'@') || at < 0)
        throw badTransform(
            name,
            QStringLiteral("the selection \"%1\" of \"%2\" is not an attribute").arg(from, dest));
      const int field = defs->indexOf(dest.mid(1));
      if (field < 0 || defs->fields[field].type == FieldType::Nested)
        throw badTransform(name,
                           QStringLiteral("the skeleton has no field \"%1\"").arg(dest.mid(1)));
      plan->selections.push_back(
          {field, parsePath(name, from.left(at)), from.mid(at + 1).toStdString()});
    } else if (std::strcmp(child.name(), "SelectEach") == 0) {
      // Just the part of dest before the first backslash names the field; the rest is not looked
      // at.
      const QString fieldName = dest.section(u'\\', 0, 0);
      const int field = defs->indexOf(fieldName);
      if (field < 0 || defs->fields[field].type != FieldType::Nested)
        throw badTransform(
            name, QStringLiteral("the skeleton has no nested field \"%1\"").arg(fieldName));
      plan->nested.emplace_back(
          field, parseEach(name, child, defs->fields[field].nested, parsePath(name, from)));
    }
  }
  return plan;
}

// Every element the path reaches below `from`, in document order.
void reach(pugi::xml_node from, const Path& path, size_t step, std::vector<pugi::xml_node>& out) {
  // The path must have a step left, since path[step] is read at once; callers make sure of it.
  // Finishing each child before its next sibling is what gives document order.
  for (pugi::xml_node child = from.child(path[step].c_str()); child;
       child = child.next_sibling(path[step].c_str())) {
    if (step + 1 == path.size()) {
      out.push_back(child);
    } else {
      reach(child, path, step + 1, out);
    }
  }
}

// The first element the path reaches below `from`; null when it reaches none.
pugi::xml_node firstReached(pugi::xml_node from, const Path& path, size_t step = 0) {
  if (step == path.size()) return from;
  for (pugi::xml_node child = from.child(path[step].c_str()); child;
       child = child.next_sibling(path[step].c_str())) {
    // A child that leads nowhere does not end the search: for the path A, B, where the first A has
    // no B, the B of the second A is found.
    if (pugi::xml_node found = firstReached(child, path, step + 1)) return found;
  }
  return {};
}

}  // namespace

// Holds its own strings and no XML nodes, so the transformation document can go once the plan is
// made. The name is there for the error messages of read().
struct XmlTransform::Plan {
  QString name;
  std::shared_ptr<const Each> top;
};

namespace {

FieldValue fieldValue(const QString& transform, const FieldDef& def, pugi::xml_attribute attr) {
  // A missing attribute gives null for any type. One that is present but empty gives "" in a
  // string field, and null in a number field.
  if (!attr) return {};
  QString value = text(attr.value());
  if (def.type == FieldType::String) return value;
  if (value.trimmed().isEmpty()) return {};
  bool ok = false;
  // Parsing in 64 bits lets one range test serve both types: "40000" is accepted for i4 but lies
  // above 32767 for i2 and throws.
  const qlonglong number = value.trimmed().toLongLong(&ok);
  const qlonglong low = def.type == FieldType::I2 ? std::numeric_limits<int16_t>::min()
                                                  : std::numeric_limits<int32_t>::min();
  const qlonglong high = def.type == FieldType::I2 ? std::numeric_limits<int16_t>::max()
                                                   : std::numeric_limits<int32_t>::max();
  if (!ok || number < low || number > high)
    throw QuenbyError(QStringLiteral("'%1' is not a valid integer value for field '%2' (%3)")
                          .arg(value, def.name, transform));
  return int32_t(number);
}

Row readRow(const QString& transform, const Each& each, pugi::xml_node element) {
  // Every field starts as null and stays so when its selection reaches no element.
  Row row(each.defs->fields.size());
  for (const Selection& s : each.selections) {
    const pugi::xml_node source = firstReached(element, s.path);
    if (!source) continue;
    row[s.field] =
        fieldValue(transform, each.defs->fields[s.field], source.attribute(s.attribute.c_str()));
  }
  for (const auto& [field, nested] : each.nested) {
    // A nested field with a SelectEach gets a set even when no element is found, so
    // Record::nested() yields an empty one. A nested field without a SelectEach stays null, and
    // Record::nested() throws for it.
    auto set = std::make_shared<Dataset>(nested->defs);
    std::vector<pugi::xml_node> elements;
    if (!nested->path.empty()) reach(element, nested->path, 0, elements);
    for (pugi::xml_node e : elements) set->appendRow(readRow(transform, *nested, e));
    set->first();
    row[field] = std::move(set);
  }
  return row;
}

}  // namespace

XmlTransform XmlTransform::load(const QString& fileName) {
  return XmlTransform(makePlan(*XmlDocument::load(fileName), fileName));
}

XmlTransform XmlTransform::parse(const QByteArray& bytes, const QString& name) {
  return XmlTransform(makePlan(*XmlDocument::parse(bytes, name), name));
}

std::shared_ptr<const XmlTransform::Plan> XmlTransform::makePlan(const XmlDocument& document,
                                                                 const QString& name) {
  const pugi::xml_node root = document.dom().document_element();
  if (std::strcmp(root.name(), "XmlTransformation") != 0)
    throw badTransform(name, QStringLiteral("the root element is not \"XmlTransformation\""));
  // A missing Transform gives a null node whose attributes read as "", so the direction test below
  // refuses that case too.
  const pugi::xml_node transform = root.child("Transform");
  const QString direction = text(transform.attribute("Direction").value());
  if (direction != QLatin1String("ToCds"))
    throw badTransform(name, QStringLiteral("it does not read a document into a dataset"));

  pugi::xml_document skeleton;
  // The skeleton is XML held as text inside the element, so it is parsed as a document of its own.
  // That document must live until parseFields() has copied the definitions out.
  const std::string skeletonText = root.child("Skeleton").child_value();
  const pugi::xml_parse_result parsed = skeleton.load_string(skeletonText.c_str());
  const pugi::xml_node fields = skeleton.child("DATAPACKET").child("METADATA").child("FIELDS");
  if (!parsed || !fields)
    throw badTransform(name, QStringLiteral("its skeleton holds no data-packet description"));
  const auto defs = parseFields(name, fields);

  const pugi::xml_node top = transform.child("SelectEach");
  if (!top || top.next_sibling("SelectEach") ||
      text(top.attribute("dest").value()) != QLatin1String("DATAPACKET\\ROWDATA\\ROW"))
    throw badTransform(name, QStringLiteral("it does not select the rows of one dataset"));
  const Path rows = parsePath(name, text(top.attribute("from").value()));
  // read() takes the first step of this path without testing for one, so an empty path must stop
  // here.
  if (rows.empty()) throw badTransform(name, QStringLiteral("it names no row element"));
  auto plan = std::make_shared<Plan>();
  plan->name = name;
  plan->top = parseEach(name, top, defs, rows);
  return plan;
}

const FieldDefs& XmlTransform::fieldDefs() const { return *plan_->top->defs; }

Dataset XmlTransform::read(const XmlDocument& document) const {
  const Each& top = *plan_->top;
  Dataset set(top.defs);
  const pugi::xml_node root = document.dom().document_element();
  // The first step stands for the root element, so the search below it starts at step 1. With the
  // path Data, Row and the root Data, the rows are Data's Row children. A path of one step makes
  // the root the only row, and another root name gives an empty set, not an error.
  if (top.path.front() == root.name()) {
    std::vector<pugi::xml_node> elements;
    if (top.path.size() == 1) {
      elements.push_back(root);
    } else {
      reach(root, top.path, 1, elements);
    }
    for (pugi::xml_node e : elements) set.appendRow(readRow(plan_->name, top, e));
  }
  set.first();
  return set;
}

Dataset XmlTransform::readFile(const QString& dataFile) const {
  return read(*XmlDocument::load(dataFile));
}

Dataset OpenTransformedDataset(const QString& transformFile, const QString& dataFile) {
  return XmlTransform::load(transformFile).readFile(dataFile);
}

namespace {

// The look-up tables read last, each with the stamps its two files had when it was read. A
// panel's selection binds its loop-status history, which reads its table every time, and the
// files change only when the data folder is written: a table whose files both still bear the
// stamps is the table a read would give. Only tables of plain fields are kept (a nested field's
// rows would be shared by the copies handed out).
class KeptLookupTables {
 public:
  std::optional<Dataset> find(const QString& transformFile, const QString& dataFile,
                              const FileStamp& transform, const FileStamp& data) {
    // The lock is held until the result has been copied, so another thread cannot drop the entry
    // meanwhile. The caller may sort or edit its copy without touching the kept one.
    const std::lock_guard lock(mutex_);
    for (const Kept& kept : kept_)
      if (kept.transformFile == transformFile && kept.dataFile == dataFile &&
          kept.transform == transform && kept.data == data)
        return kept.set;
    return std::nullopt;
  }

  void keep(const QString& transformFile, const QString& dataFile, const FileStamp& transform,
            const FileStamp& data, const Dataset& set) {
    for (const FieldDef& field : set.fieldDefs().fields)
      if (field.type == FieldType::Nested) return;
    const std::lock_guard lock(mutex_);
    // Removing the old entry of the same two files first keeps each pair listed once, and means
    // that renewing a table in a full list pushes out no other. Otherwise the entry stored longest
    // ago goes, however recently it was used.
    std::erase_if(kept_, [&](const Kept& kept) {
      return kept.transformFile == transformFile && kept.dataFile == dataFile;
    });
    if (kept_.size() == kMost) kept_.erase(kept_.begin());
    kept_.push_back({transformFile, dataFile, transform, data, set});
  }

 private:
  // More than the program's diagnostics open (a few tables, one per loop layout).
  static constexpr size_t kMost = 12;
  struct Kept {
    QString transformFile, dataFile;
    FileStamp transform, data;
    Dataset set;
  };
  std::mutex mutex_;
  std::vector<Kept> kept_;
};

KeptLookupTables& keptLookupTables() {
  static KeptLookupTables tables;
  return tables;
}

}  // namespace

Dataset OpenLookupTable(const QString& name) {
  const QString folder = VexoFiles().AppPath();
  const QString transformFile = folder + name + QStringLiteral("_FromXML.XTR");
  const QString dataFile = folder + name + QStringLiteral(".XML");
  timespec readAt{};
  // The clock is read before the stamps, and the stamps are taken before either file is opened. A
  // change made during the read can then show as a difference when the stamps are compared again
  // below. Without both stamps the table is read afresh and not kept.
  clock_gettime(CLOCK_REALTIME, &readAt);
  const std::optional<FileStamp> transform =
      FileStamp::BeforeReading(QFile::encodeName(transformFile), readAt);
  const std::optional<FileStamp> data =
      FileStamp::BeforeReading(QFile::encodeName(dataFile), readAt);
  if (transform && data) {
    std::optional<Dataset> kept =
        keptLookupTables().find(transformFile, dataFile, *transform, *data);
    if (kept) return std::move(*kept);
  }
  Dataset set = OpenTransformedDataset(transformFile, dataFile);
  // The first name present becomes the key, so a table with both ID and Value is keyed by ID. With
  // none of them there is no key and findKey() returns false. This comes before keep(), so a kept
  // table already has its key and order.
  for (const char* key : {"BitPosition", "ID", "Value"}) {
    if (set.fieldDefs().indexOf(QLatin1String(key)) >= 0) {
      set.setKeyField(QLatin1String(key));
      break;
    }
  }
  // Kept only when neither file changed while it was read.
  if (transform && data && FileStamp::Of(QFile::encodeName(transformFile)) == transform &&
      FileStamp::Of(QFile::encodeName(dataFile)) == data)
    keptLookupTables().keep(transformFile, dataFile, *transform, *data, set);
  return set;
}
