// The whole configuration image of a panel built at once, without a panel: every record a
// configuration write would send, each kept under "Downloaded/".

#include "model/panels/records/configureddevice.h"
#include "model/panels/records/devicerecordcodec.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// The number of points of each loop-0 category in the image.
constexpr int kPointsPerCategory[] = {10, 10, 23, 2, 7, 8, 4, 1, 8, 32, 199, 10, 10, 4};
constexpr int kIPAccounts = 8;
// The version the image is built for.
constexpr char kImageVersion[] = "15";

// Puts the document's database version back however the image ends.
class VersionRestore {
 public:
  explicit VersionRestore(TPropVexoPanel& panel) : panel_(panel), version_(panel.Database_Version()) {}
  ~VersionRestore() { panel_.setDatabase_Version(version_); }

 private:
  TPropVexoPanel& panel_;
  QString version_;
};

}  // namespace

QList<TVexoPanel::TLoop0Point> TVexoPanel::TestImagePoints() {
  QList<TLoop0Point> points;
  int address = 0;
  for (int category = 0; category < static_cast<int>(std::size(kPointsPerCategory)); ++category) {
    for (int index = 0; index < kPointsPerCategory[category]; ++index, ++address) {
      // Points of objects this model does not have are left out; the others keep their
      // addresses.
      bool present = true;
      if (category == 6) present = index < GetNumNACZones();
      if (category == 8) present = index < static_cast<int>(fPropAnnunciators.size());
      if (category == 9) present = index < static_cast<int>(fPropZones.size());
      if (category == 10) present = index < static_cast<int>(correlations().size());
      if (present) points.append({category, address, index});
    }
  }
  return points;
}

void TVexoPanel::SaveAllDataToTestTranformProcedures() {
  QByteArray stream;
  SaveToStream(stream);
  SaveDACTConfigToStream(stream);
  SaveOPConfigToStream(stream);

  // The image is of one version, whatever the document says; the document keeps its own.
  VersionRestore restore(*fPropPanel);
  fPropPanel->setDatabase_Version(QLatin1String(kImageVersion));
  for (int n = 1; n <= kIPAccounts; ++n) SaveOHConfigToStream(stream, n);

  for (TPropVexoCorrelation* group : correlations()) group->setInputCount(0);
  TConfiguredDevice codec(QString::fromLatin1(kImageVersion).toInt());
  const int loops = GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : LoopDevices(loop)) {
      stream = SaveExpectedDevice(*device, codec);
      UpdateCorrelationInputCount(device);
    }
  }
  for (const TLoop0Point& point : TestImagePoints())
    SaveLoop0DeviceToStream(point.Category, point.Address, point.Index, stream, false);
  for (int key = 0; key < GetNumUserKey(); ++key) SaveUserKeyConfigToStream(key, stream);
}
