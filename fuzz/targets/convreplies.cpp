// The conventional link's reply handlers: any good frame taken as the reply to any request
// kind, for each panel family, is handled without fault, and a handled reply never leaves its
// request waiting without a new one sent.

#include "comm/conventional/communication.h"
#include "wire/conventional/convframe.h"
#include "comm/convfakes.h"
#include "wire/port/linkport.h"
#include "common/fixedfolder.h"
#include "foundation/settings/inifile.h"
#include "fuzzcheck.h"

namespace {

class CountingPort : public ILinkPort {
 public:
  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override { open_ = true; }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  void write(const QByteArray&) override { ++writes; }
  int writes = 0;

 private:
  LinkPortSettings settings_;
  bool open_ = false;
};

constexpr quint8 kSteps[] = {1, 4, 66, 129, 130, 131, 132, 133, 134, 144};
constexpr quint8 kOperations[] = {0, 2, 3, 129, 130, 131, 132, 144};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FixedFolder folder(fuzzFolder() + '/');
  static const bool ready = [] {
    VexoFiles().SetPropProject(&folder);
    TIniFile ini(fuzzFolder() + "/Zorvik.INI");
    ini.WriteString("Communication", "UseComport", "Yes");
    ini.UpdateFile();
    return true;
  }();
  (void)ready;
  if (size < 3) return 0;
  const quint8 step = kSteps[data[0] % std::size(kSteps)];
  const quint8 operation = kOperations[data[1] % std::size(kOperations)];
  const auto family = static_cast<ConvLinkPanel::Family>(data[2] % 3);

  QByteArray stream = fuzzBytes(data + 3, size - 3).left(250);
  stream.prepend(static_cast<char>(stream.size() + 3));
  FakeConvStatus status;
  FakeConvPanel panel(family,
                      family == ConvLinkPanel::Family::Korr ? TPanelType::Korr1004
                                                            : TPanelType::Brell1004,
                      status);
  panel.idcZones = data[1] % 16;
  FakeMemoryMap map;
  map.block = QByteArray(35, '\x7E');
  CountingPort port;
  TCommunication link(&port, nullptr, 0);
  link.Panel = &panel;
  link.Status = &status;
  link.MemoryMap = &map;
  link.SetCommand(operation);
  // Any shape fits: every handler meets replies of every length.
  link.SendRequest(step, 0x81, {}, {});
  link.PacketHandler(FrameConvDataStream(stream));
  FUZZ_CHECK(!link.RequestInFlight() || port.writes >= 2,
             "a handled reply left its request waiting with nothing new sent");
  return 0;
}
