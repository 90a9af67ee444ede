#include <gtest/gtest.h>

#include <string_view>

#include <QStringList>

#include "documents/project/project.h"
#include "documents/vexo/zones.h"
#include "documents/vexo/vexodeviceattributes.h"
#include "documents/xml/xmlelement.h"
#include "foundation/quenbyerror.h"

namespace {

class TXMLBaseType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(Date, Ansi, Text | DecimalPoint)
};

class TXMLDerivedType : public TXMLBaseType {
 public:
  using TXMLBaseType::TXMLBaseType;
  QUENBY_XML_ATTR(Count, Int, Value)
  QUENBY_XML_ATTR(Key, Ansi, Defaulting("17") | EmptyWritesDefault)
  QUENBY_XML_ATTR(CU_ID, Int, ChildText)
};

QStringList namesOf(const XmlAttrTable& table) {
  QStringList names;
  for (const XmlAttrSpec& spec : table.entries()) names.append(spec.name);
  return names;
}

// A class's table lists its base's attributes first, then its own, each with its kind and
// read mode; the base's table stays its own.
TEST(XmlAttributes, TablesListBaseAttributesFirst) {
  EXPECT_EQ(namesOf(XmlAttributes<TXMLBaseType>()), QStringList({"Name", "Date"}));
  const XmlAttrTable& derived = XmlAttributes<TXMLDerivedType>();
  EXPECT_EQ(namesOf(derived), QStringList({"Name", "Date", "Count", "Key", "CU_ID"}));
  const XmlAttrSpec* key = derived.find("Key");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->kind, XmlKind::Ansi);
  EXPECT_EQ(key->read.mode, XmlReadMode::Defaulting);
  EXPECT_STREQ(key->read.defaultText, "17");
  EXPECT_EQ(derived.find("Count")->kind, XmlKind::Int);
  EXPECT_EQ(derived.find("key"), nullptr);  // names are exact

  // The documents' own classes: the shared contact attributes come first in all three.
  const QStringList contact = namesOf(XmlAttributes<projectdoc::ContactAttributes>());
  EXPECT_EQ(contact.size(), 11);
  EXPECT_EQ(namesOf(XmlAttributes<projectdoc::TXMLSiteType>()),
            contact + QStringList({"Name", "StartDate"}));
  EXPECT_EQ(namesOf(XmlAttributes<projectdoc::TXMLProjectType>()).mid(0, 11), contact);
  EXPECT_EQ(XmlAttributes<vexodoc::TXMLZoneType>().entries().size(), 18u);

  // Detectors and modules: the shared attributes and their own, every one of them once.
  const auto sorted = [](QStringList names) {
    names.sort();
    return names;
  };
  QStringList detector;
  for (const auto& attribute : detectorAttributes()) detector.append(attribute.name);
  QStringList module;
  for (const auto& attribute : moduleAttributes()) module.append(attribute.name);
  EXPECT_EQ(sorted(namesOf(XmlAttributes<vexodoc::TXMLDetectorType>())), sorted(detector));
  EXPECT_EQ(sorted(namesOf(XmlAttributes<vexodoc::TXMLModuleType>())), sorted(module));
}

// Reading and writing by name behave as the getter and setter of the attribute do.
TEST(XmlAttributes, ReadingAndWritingByNameFollowTheReadMode) {
  const auto document =
      XmlDocument::parse(R"(<Derived Date="43831,5" Count="x"><CU_ID>12</CU_ID></Derived>)");
  const auto element = bindRoot<TXMLDerivedType>(document, "Derived");
  struct Case {
    const char* name;
    const char* read;  // or "error: " and the text
  };
  const Case cases[] = {
      {"Date", "43831.5"},
      {"Key", "17"},
      {"CU_ID", "12"},
      {"Name", ""},
      {"Count", "error: Could not convert variant of type (String) into type (Integer)"},
      {"Missing", "error: Element Derived has no attribute 'Missing'"},
  };
  for (const Case& c : cases) {
    QString result;
    try {
      result = GetAttribute(element, c.name);
    } catch (const QuenbyError& error) {
      result = "error: " + error.text();
    }
    EXPECT_EQ(result, c.read) << c.name;
  }
  SetAttribute(element, "Key", "");  // an empty key writes its default
  SetAttribute(element, "CU_ID", "14");
  SetAttribute(element, "Count", "3");
  EXPECT_EQ(element.Get_Key(), "17");
  EXPECT_EQ(element.Get_CU_ID(), 14);
  EXPECT_EQ(element.Get_Count(), 3);
  EXPECT_THROW(SetAttribute(element, "Missing", "1"), QuenbyError);
}

// An integer attribute reads as the general conversion reads its text, and a text that is no
// integer is refused, whatever shortcut plain decimals take: signs, spaces, leading zeros,
// digits beyond ASCII and values at and beyond the limits of an int.
TEST(XmlAttributes, IntegersReadAsTheGeneralConversionReadsThem) {
  const char16_t* texts[] = {
      u"0",         u"7",          u"-7",         u"0012",        u"-000000001", u"999999999",
      u"-999999999", u"1234567890", u"2147483647", u"2147483648", u"-2147483648", u"-2147483649",
      u" 12",       u"12 ",        u"+5",         u"-",          u"--1",        u"1-",
      u"1e3",       u"0x10",       u"١٢",         u"１２",       u"",           u"12a",
      u"²",         u"1¹",
  };
  for (const char16_t* each : texts) {
    const QString text = QString::fromUtf16(each);
    bool ok = false;
    const int general = text.trimmed().toInt(&ok, 10);
    EXPECT_EQ(XmlElement::Int::fromText(text), general) << text.toStdString();
    // The shortcut over a tree's Latin-1 text takes what the one over the text's QString does.
    if (const QByteArray latin1 = text.toLatin1(); QString::fromLatin1(latin1) == text) {
      int fromText = 0, fromTree = 0;
      const bool plain = XmlElement::Int::plainValue(text, fromText);
      EXPECT_EQ(XmlElement::Int::plainValue(std::string_view(latin1.constData(), latin1.size()),
                                            fromTree),
                plain)
          << text.toStdString();
      if (plain) {
        EXPECT_EQ(fromTree, fromText) << text.toStdString();
      }
    }

    QString xml = R"(<Derived Count="" />)";
    xml.insert(xml.indexOf(u'"') + 1, text.toHtmlEscaped());
    const auto element = bindRoot<TXMLDerivedType>(XmlDocument::parse(xml.toUtf8()), "Derived");
    if (ok) {
      EXPECT_EQ(element.Get_Count(), general) << text.toStdString();
    } else {
      EXPECT_THROW(element.Get_Count(), QuenbyError) << text.toStdString();
    }
  }
}

}  // namespace
