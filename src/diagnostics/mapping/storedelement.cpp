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

XmlSweepAhead StoredElementsAhead(const std::vector<TPropDevice*>& devices) {
  std::vector<pugi::xml_node> elements;
  elements.reserve(devices.size());
  for (TPropDevice* device : devices)
    elements.push_back(device ? StoredElement(*device) : pugi::xml_node());
  return XmlSweepAhead(std::move(elements));
}

XmlSweepAhead StoredElementsAhead(const std::map<int, TPropDevice*>& loop) {
  std::vector<pugi::xml_node> elements;
  elements.reserve(loop.size());
  for (const auto& [address, device] : loop)
    elements.push_back(device ? StoredElement(*device) : pugi::xml_node());
  return XmlSweepAhead(std::move(elements));
}
