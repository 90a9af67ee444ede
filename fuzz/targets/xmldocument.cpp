// XML documents: open, bind the addressable panel root, read every attribute through the
// bindings in every read mode and walk the device lists; then what opened must save, reopen
// to the same tree and save again to the same bytes.

#include <cstring>
#include <string>

#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexodeviceattributes.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"

namespace {

// Any element, read by attribute name as the declaration tables read.
class AnyElement : public XmlElement {
 public:
  using XmlElement::XmlElement;
  void readEvery(pugi::xml_node node) const {
    static const XmlKind kinds[] = {XmlKind::Ansi, XmlKind::Wide, XmlKind::Int};
    static const XmlRead reads[] = {
        Text, Value, Guarded | Zero, Text | DecimalPoint | EvenLength, Defaulting("No")};
    // Names are copied first: a defaulting read writes values, never names, but reading
    // by a name that points into the tree while it is written is what callers never do.
    std::vector<std::string> names;
    for (const pugi::xml_attribute a : node.attributes()) names.emplace_back(a.name());
    for (const std::string& name : names)
      for (const XmlKind kind : kinds)
        for (const XmlRead& read : reads) {
          try {
            readAttribute(name.c_str(), kind, read);
          } catch (const QuenbyError&) {
          }
        }
  }
};

// Every element below `node`, depth first.
void readTree(const XmlDocumentPtr& doc, pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    AnyElement(doc, child).readEvery(child);
    readTree(doc, child);
  }
}

template <class List, class Device>
void readDeviceList(const List& list, Device (List::*item)(int) const,
                    const std::vector<DeviceAttribute<Device>>& table) {
  for (int i = 0, count = list.Count(); i < count; ++i) {
    const Device device = (list.*item)(i);
    for (const auto& a : table) {
      try {
        (device.*a.get)();
      } catch (const QuenbyError&) {
      }
    }
    const auto events = device.Get_Events();
    for (int e = 0, n = events.Count(); e < n; ++e) {
      try {
        events.Get_Event(e).Get_CID();
      } catch (const QuenbyError&) {
      }
    }
  }
}

// Both trees hold the same nodes with the same names, values and attributes, in order.
bool sameTree(pugi::xml_node a, pugi::xml_node b) {
  if (a.type() != b.type() || std::strcmp(a.name(), b.name()) != 0 ||
      std::strcmp(a.value(), b.value()) != 0)
    return false;
  pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
  for (; x && y; x = x.next_attribute(), y = y.next_attribute())
    if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0)
      return false;
  if (x || y) return false;
  pugi::xml_node c = a.first_child(), d = b.first_child();
  for (; c && d; c = c.next_sibling(), d = d.next_sibling())
    if (!sameTree(c, d)) return false;
  return !c && !d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XmlDocumentPtr doc;
  try {
    doc = XmlDocument::parse(fuzzBytes(data, size));
  } catch (const QuenbyError&) {
    return 0;  // refused with a reason: nothing more to check
  }
  // Bind the root as the open function does, then read through the bindings.
  try {
    const auto panel = bindRoot<vexodoc::TXMLVexoPanelType>(doc, "VexoPanel");
    readTree(doc, std::as_const(*doc).dom());
    const auto loops = panel.Get_Devices().Get_Loops();
    for (int l = 0, count = loops.Count(); l < count; ++l) {
      const auto loop = loops.Get_Loop(l);
      readDeviceList(loop.Get_Detectors(), &vexodoc::TXMLDetectorsType::Get_Detector,
                     detectorAttributes());
      readDeviceList(loop.Get_Modules(), &vexodoc::TXMLModulesType::Get_Module,
                     moduleAttributes());
    }
  } catch (const QuenbyError&) {
    // another root, or a child that is no single text: the document stays as it is
  }

  QByteArray saved;
  try {
    saved = doc->toBytes();
  } catch (const QuenbyError& e) {
    FUZZ_CHECK(false, "a document that opened saves");
  }
  XmlDocumentPtr reopened;
  try {
    reopened = XmlDocument::parse(saved);
  } catch (const QuenbyError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    FUZZ_CHECK(false, "what was saved opens again");
  }
  FUZZ_CHECK(sameTree(std::as_const(*doc).dom(), std::as_const(*reopened).dom()),
             "what was saved reopens to the same tree");
  FUZZ_CHECK(reopened->toBytes() == saved, "the reopened document saves the same bytes");
  return 0;
}
