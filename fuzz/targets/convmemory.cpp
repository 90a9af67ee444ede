// The memory blocks a conventional panel or its dialer sends back, stored into real Brell and
// Korr panel documents: any bytes read as any block are stored without fault, and whatever was
// stored, the blocks built from the document afterwards keep the lengths the memory has for
// them.

#include <memory>

#include "comm/conventional/maps/convpanelvalues.h"
#include "common/fixedfolder.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/files/savestring.h"
#include "fuzzcheck.h"
#include "model/panels/conventional/brellmodels.h"
#include "model/panels/conventional/korrmodels.h"
#include "model/properties/conv/proppanel.h"

namespace {

using ConvMap::DialerBlock;

// The position in this list decides which input byte reads which block, so reordering or inserting
// an entry changes what saved inputs exercise.
constexpr DialerBlock kReadBlocks[] = {
    DialerBlock::Account,     DialerBlock::Settings,     DialerBlock::SystemRead1,
    DialerBlock::SystemRead2, DialerBlock::SystemRead3,  DialerBlock::IDCEvents,
    DialerBlock::NACEvents,   DialerBlock::RestoreCodes, DialerBlock::DisplayLine,
    DialerBlock::IDCText,
};
constexpr DialerBlock kWriteBlocks[] = {
    DialerBlock::Account,   DialerBlock::Settings,     DialerBlock::SystemWrite1,
    DialerBlock::SystemWrite2, DialerBlock::IDCEvents, DialerBlock::NACEvents,
    DialerBlock::RestoreCodes, DialerBlock::DisplayLine, DialerBlock::IDCText,
};

// Members are destroyed in reverse order, so the values go before the document whose raw pointer
// they were given.
struct Panel {
  std::unique_ptr<TPanelBase> document;
  std::unique_ptr<ConvPanelValues> values;
};

// The panel type's number in the file name keeps the panels' files apart in the shared folder.
Panel openPanel(TPanelType type, std::unique_ptr<TPanelBase> document, bool korrDialer) {
  const QString file = fuzzFolder() + QStringLiteral("/P%1.XML").arg(static_cast<int>(type));
  SaveStringToFile(file, NewPanelDocumentText(type, "P1").toLatin1());
  document->OpenPanel(file);
  document->Initialize();
  if (korrDialer)
    document->findChild<TPropPanel*>(QStringLiteral("PANEL"))
        ->SetPropValue(QStringLiteral("Dialer_Model"), QStringLiteral("KorrDACT"));
  // Built before the return statement because moving the document empties its pointer there; the
  // panel object itself stays put, so the raw pointer handed over here remains good.
  auto values = std::make_unique<ConvPanelValues>(document.get());
  return {std::move(document), std::move(values)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FixedFolder folder(fuzzFolder() + '/');
  // Made once and kept for the whole run, so each input decodes into what earlier ones stored. The
  // first initializer sets the project folder before any panel is opened, as list elements are
  // evaluated in order.
  static Panel panels[] = {
      [] {
        VexoFiles().SetPropProject(&folder);
        return openPanel(TPanelType::Brell1004, std::make_unique<TPanelBrell1004>(), false);
      }(),
      openPanel(TPanelType::Brell502, std::make_unique<TPanelBrell502>(), true),
      openPanel(TPanelType::Korr1004, std::make_unique<TPanelKorr1004>(), false),
  };
  if (size < 3) return 0;
  ConvPanelValues& values = *panels[data[0] % std::size(panels)].values;
  const QByteArray bytes = fuzzBytes(data + 3, size - 3);
  // Selectors 0 and 1 take the panel block and the module bytes, the rest index kReadBlocks
  // shifted by two: a byte of 17 gives 17 % 12 = 5, entry 3, SystemRead2.
  const int selector = data[1] % (std::size(kReadBlocks) + 2);
  const int zones = data[1] % 2 ? values.NumNACZones() : values.NumIDCZones();
  // Gives 1 or 2, and 1 when the panel has no zones, since the inner maximum keeps the divisor
  // from being zero.
  const int n = 1 + data[2] % std::max(1, std::min(zones, 2));
  if (selector == 0)
    values.DecodePanelBlock(bytes);
  else if (selector == 1)
    values.DecodeModuleBytes(bytes.isEmpty() ? 0 : bytes[0], bytes.size() < 2 ? 0 : bytes[1]);
  else
    values.DecodeDialerBlock(kReadBlocks[selector - 2], n, bytes);

  FUZZ_CHECK(values.PanelBlock().size() == (values.KorrPanel() ? ConvMap::kKorrPanelBlockLength
                                                                : ConvMap::kBrellPanelBlockLength),
             "the panel block changed its length");
  // Every writable block is built whichever one was read, so a stored value that upsets a
  // different block is caught too.
  for (const DialerBlock block : kWriteBlocks) {
    const auto place =
        ConvMap::DialerBlockPlace(values.DialerLayout(), block, n, values.KorrPanel());
    if (!place) continue;
    // On Brell panels the text block is only decoded, its length is not compared.
    if (block == DialerBlock::IDCText && !values.KorrPanel()) continue;
    FUZZ_CHECK(values.DialerBlockData(block, n).size() == place->writeLength,
               "a dialer block changed its length");
  }
  return 0;
}
