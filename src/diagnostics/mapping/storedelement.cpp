#include "diagnostics/mapping/storedelement.h"

#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propmodule.h"

const XmlElement* StoredBinding(TPropDevice& device) {
  if (auto* detector = dynamic_cast<TPropDetector*>(&device))
    return detector->OnGetDetector ? &detector->XMLDetector : nullptr;
  if (auto* module = dynamic_cast<TPropModule*>(&device))
    return module->OnGetModule ? &module->XMLModule : nullptr;
  return nullptr;
}

pugi::xml_node StoredElement(TPropDevice& device) {
  const XmlElement* binding = StoredBinding(device);
  return binding ? binding->readNode() : pugi::xml_node();
}

namespace {

// The stored elements of the devices `deviceOf` gives for each item of `items`, in their order.
template <typename Items, typename DeviceOf>
XmlSweepAhead elementsAhead(const Items& items, DeviceOf deviceOf) {
  std::vector<pugi::xml_node> elements;
  elements.reserve(items.size());
  for (const auto& item : items) {
    TPropDevice* device = deviceOf(item);
    elements.push_back(device ? StoredElement(*device) : pugi::xml_node());
  }
  return XmlSweepAhead(std::move(elements));
}

}  // namespace

XmlSweepAhead StoredElementsAhead(const std::vector<TPropDevice*>& devices) {
  return elementsAhead(devices, [](TPropDevice* device) { return device; });
}

XmlSweepAhead StoredElementsAhead(const std::map<int, TPropDevice*>& loop) {
  return elementsAhead(loop, [](const auto& entry) { return entry.second; });
}
