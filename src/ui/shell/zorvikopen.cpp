// Opening, saving and freeing the panel shown. A conventional panel is one document; an
// addressable panel is four objects of its model class, opened, saved and freed together:
// configured (.XML), as read (.ACT), mapped (.AMP) and diagnostic (.DIA).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

#include "comm/conventional/communication.h"
#include "comm/conventional/convpanellink.h"
#include "comm/session/vexosessionmanager.h"
#include "diagnostics/mapping/storedelement.h"
#include "documents/vexo/vexopanel.h"
#include "documents/xml/xmlprefetch.h"
#include "documents/xml/xmlsweepahead.h"
#include "foundation/common/displaymsg.h"
#include "foundation/common/globals.h"
#include "foundation/common/heapwarmer.h"
#include "foundation/common/prompt.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/interlocks/brellinterlocks.h"
#include "model/panels/conventional/interlocks/korrinterlocks.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/upgrade/datacompatibility.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/userhold.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/project/propproject.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/commwindows/formcommunication.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/panelobjectsnotice.h"
#include "ui/widgets/waitingform.h"

namespace {

// The display-label family of a model's front page.
QString displayFamily(TPanelType type) {
  switch (type) {
    case TPanelType::Tarn64:
    case TPanelType::Tarn254:
    case TPanelType::Tarn1000: return QStringLiteral("Tarn");
    case TPanelType::Pelm64:
    case TPanelType::Pelm500:
    case TPanelType::Pelm1000: return QStringLiteral("Mavro");
    case TPanelType::Olvar1:
    case TPanelType::Olvar2:
    case TPanelType::Olvar4: return QStringLiteral("Yorl");
    case TPanelType::Quarn64:
    case TPanelType::Quarn250: return QStringLiteral("Fennic");
    default: return enumToStr(type);
  }
}

QString cannotOpenText(const QString& aPanelName) {
  return TranslateString(QStringLiteral("Cannot open panel: ")) +
         VexoFiles().PropProject()->Folder() + aPanelName;
}

// The documents an addressable panel's open loads, in the order it loads them: the panel file
// and its extension, then the actual, mapped and diagnostic files.
QStringList vexoOpenFiles(const QString& aPanelName) {
  const TVexoFiles& files = VexoFiles();
  return {files.PanelFileName(aPanelName), files.PanelExtensionFileName(aPanelName),
          files.ActualPanelFileName(aPanelName), files.ActualMapPanelFileName(aPanelName),
          files.DiagnosticPanelFileName(aPanelName)};
}

// The heap an addressable panel's open fills: its four documents' trees (parsed on whichever
// thread, they come from the one heap), the devices and their values come to a little under
// five times the files' bytes (4.7 for a full four-loop panel). Five is asked for: the warmer
// stops at the last whole huge page the estimate covers, so an estimate under the open's need
// leaves the open a huge page or more to fault in itself, which costs the most on the virtual
// machines where a fresh page is slow; at five, what is faulted in beyond the open's last
// huge page is one huge page at most.
std::size_t vexoOpenHeapBytes(const QString& aPanelName) {
  const TVexoFiles& files = VexoFiles();
  qint64 bytes = 0;
  for (const QString& file :
       {files.PanelFileName(aPanelName), files.ActualPanelFileName(aPanelName),
        files.ActualMapPanelFileName(aPanelName), files.DiagnosticPanelFileName(aPanelName)})
    bytes += QFileInfo(file).size();
  return 5 * static_cast<std::size_t>(bytes);
}

}  // namespace

// ---- Conventional panels ----

bool TFormZorvik::OpenBrellPanel(TPanelType aPanelType, const QString& aPanelName) {
  const bool opened = OpenConvPanelFile(aPanelType, aPanelName, QStringLiteral("Brell_CONV/"));
  if (opened) InstallConvPanelHandlers(fPanel.get());
  HandPanelToCommunication();
  return opened;
}

void TFormZorvik::InstallConvPanelHandlers(TPanelBase* panel) {
  if (auto* brell = dynamic_cast<TConvPanel*>(panel)) {
    // A panel kept aside for an operation while another is shown changes nothing shown.
    brell->PropPanel()->OnUpdate = [this, brell](TPropBase* sender, const QString& name) {
      if (fPanel.get() == brell) OnBrellPanelUpdate(sender, name);
      return true;
    };
    // The zone pairs of a Brell502 and Brell1004; a Brell302's classes are fixed.
    TBrellInterlocks::Install(*brell, [this] { PostInspectorRefresh(); });
  } else if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) {
    korr->PropPanel()->OnUpdate = [this, korr](TPropBase* sender, const QString& name) {
      if (fPanel.get() == korr) OnKorrPanelUpdate(sender, name);
      return true;
    };
    TKorrInterlocks::Install(*korr, [this] { PostInspectorRefresh(); });
  }
}

bool TFormZorvik::OpenKorrPanel(TPanelType aPanelType, const QString& aPanelName) {
  const bool opened = OpenConvPanelFile(aPanelType, aPanelName, QStringLiteral("Brell_PLUS/"));
  if (opened) InstallConvPanelHandlers(fPanel.get());
  HandPanelToCommunication();
  return opened;
}

bool TFormZorvik::OpenConvPanelFile(TPanelType aPanelType, const QString& aPanelName,
                                    const QString& aHelpFolder) {
  SavePanels(true);
  FreePanels();
  // The panel an operation is still working on is shown as it is, not a second copy of it
  // from its file; a read goes into a copy of its own, and the panel shows from its file.
  const bool underOperation = !fReadIntoCopy && fPanelUnderOperation &&
                              fPanelUnderOperation->GetPanelName() == aPanelName &&
                              IsPanelOfLastCommand(aPanelName);
  std::unique_ptr<TPanelBase> panel = underOperation ? nullptr : CreateConvPanel(aPanelType);
  if (!panel && !underOperation) return false;
  const QString model = enumToStr(aPanelType);
  for (int line = 0; line < 2; ++line)
    fLCDs[size_t(line)] = frontControl<QLabel*>(
        TPanelFamily::Conventional,
        QStringLiteral("fcLabel%1Display%2").arg(model, QString::number(line + 1)));
  if (panel && !panel->OpenPanel(VexoFiles().PanelFileName(aPanelName))) {
    if (!panel->OpenFailureTold() && !panel->GetLastError().isEmpty())
      prompt().error(panel->GetLastError());
    return false;
  }
  if (panel) {
    panel->Initialize();
    panel->SetPanelName(aPanelName);
    // A file edited by hand may hold what no setting can take, or its zones out of place:
    // nothing of it is shown as another value or sent to the panel wrapped.
    if (!PutBackStoredValues(*panel, aPanelName)) return false;
  }
  fPanelName = aPanelName;
  HelpTopicFolder = aHelpFolder;
  ShowHelp(QString());
  if (underOperation)
    TakeBackPanelUnderOperation();
  else
    fPanel = std::move(panel);
  ShowPanelBanner();
  return true;
}

void TFormZorvik::ShowPanelBanner() {
  TPropBanner* banner = fPanel ? fPanel->PropBanner() : nullptr;
  if (!banner) return;
  UpdateDisplayLine(1, banner->Line_1());
  UpdateDisplayLine(2, banner->Line_2());
  banner->OnUpdateLCD = [this](int line, const QString& text) { UpdateDisplayLine(line, text); };
}

void TFormZorvik::UpdateDisplayLine(int LCDNum, const QString& Text) {
  if (LCDNum < 1 || LCDNum > 2) return;
  if (QLabel* label = fLCDs[size_t(LCDNum - 1)]) label->setText(Text);
}

void TFormZorvik::HandPanelToCommunication() {
  fPanelLink = fPanel ? std::make_unique<ConvPanelLink>(fPanel.get()) : nullptr;
  // An operation under way keeps the panel it was started for until it ends.
  if (fLinkUnderOperation) return;
  if (fCommunication) {
    if (fPanelLink) {
      fPanelLink->Attach(*fCommunication);
    } else {
      fCommunication->Panel = nullptr;
      fCommunication->MemoryMap = nullptr;
    }
  }
  if (fFormCommunication) fFormCommunication->SetPanel(fPanelLink.get());
}

// ---- Addressable panels ----

void TFormZorvik::AskHeapForFirstOpen() {
  if (fFirstOpenHeapAsked || fFirstOpenHeapWarmed || channelFamily() != TPanelFamily::Vexo)
    return;
  fFirstOpenHeapAsked = true;
  fIdleSteps.Add([this] {
    fFirstOpenHeapAsked = false;
    WarmHeapForFirstOpen();
  });
  fIdleSteps.RunAfterFirstFrame(this);
}

void TFormZorvik::WarmHeapForFirstOpen() {
  // Without an open project version there is no panel to open.
  const ProjectFolderSource* project = VexoFiles().PropProject();
  if (fFirstOpenHeapWarmed || !project || project->Folder().isEmpty()) return;
  fFirstOpenHeapWarmed = true;
  // The technician's first open of a panel fills the heap with memory the process never had,
  // and on some machines clearing fresh pages costs that open more than its own work. While
  // the window waits for input with the project's tree shown, the heap the largest addressable
  // panel of the project would fill is faulted in, a huge page per idle step: no more than
  // that open would fault in itself (the open's own warmer asks for the same), and the open
  // of any panel finds it ready. What the heap gets it keeps, as after any open.
  std::size_t largest = 0;
  const QDir folder(project->Folder());
  for (const QString& file : folder.entryList({QStringLiteral("*.XML")}, QDir::Files))
    largest = std::max(largest, vexoOpenHeapBytes(QFileInfo(file).completeBaseName()));
  const HeapWarmer::Plan plan = HeapWarmer::PlanFor(largest);
  for (std::size_t n = 0; n < plan.steps; ++n)
    fIdleSteps.Add([start = plan.first + n * HeapWarmer::kStep] {
      HeapSystem::real().populate(start, HeapWarmer::kStep);
    });
}

bool TFormZorvik::OpenVexoPanel(TPanelType aPanelType, const QString& aPanelName) {
  ::ShowWaitingForm(TranslateString(QStringLiteral("Loading panel data. . .")));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Restore {
    ~Restore() {
      QApplication::restoreOverrideCursor();
      ::CloseWaitingForm();
    }
  } restore;
  try {
    SavePanels(true);
    FreePanels();
    UpgradePanelDataVersion(VexoFiles().PropProject()->Folder(), aPanelName);
    // The model's loop choices follow the four-loop flag when its objects are made.
    SetFourLoopPanel(aPanelType);
    // The fresh memory the open is about to fill is faulted in beside it, on a thread of its
    // own, rather than page by page on this one.
    HeapWarmer warmer(vexoOpenHeapBytes(aPanelName));
    const QString family = displayFamily(aPanelType);
    for (int line = 0; line < 2; ++line)
      fLCDs[size_t(line)] = frontControl<QLabel*>(
          TPanelFamily::Vexo,
          QStringLiteral("fcLabel%1Display%2").arg(family, QString::number(line + 1)));
    fPanelType = aPanelType;
    bool opened = false;
    {
      // The documents are read and parsed on worker threads while this one opens the panel
      // file and builds its objects; each load takes its document when it comes to it.
      const XmlPrefetch prefetch(vexoOpenFiles(aPanelName));
      opened = OpenVexoPanelFile(aPanelName);
      OpenVexoActualFile(aPanelName);
      OpenVexoActualMapFile(aPanelName);
      OpenVexoDiagnosticFile(aPanelName);
    }
    if (!opened) {
      LeavePanelUnopened();
      return false;
    }
    auto* panel = static_cast<TVexoPanel*>(fPanel.get());
    setItemEnabled("mnuTool", true);
    EnableCommunicationGUI(true);
    if (auto* connect =
            frontControl<QPushButton*>(TPanelFamily::Vexo, QStringLiteral("btnConnect")))
      connect->setText(TranslateString(QStringLiteral("Connect")));
    for (int n = 1; n <= 8; ++n) {
      panel->GetPropAnnunciator(n)->OnUpdate = [this](TPropBase* sender, const QString& name) {
        AnnunciatorChanged(sender, name);
        return true;
      };
      panel->GetPropVexoIPAccounts(n)->OnUpdate = [this](TPropBase* sender,
                                                         const QString& name) {
        IPAccountChanged(sender, name);
        return true;
      };
    }
    HandPanelToCommunication();
    // Every configured device takes its type's settings from the catalogue, the opening's own
    // doing, whoever is logged on. Each reads and writes its stored element, which the three
    // files opened since have pushed out of the processor's cache: the sweep asks for the
    // elements ahead of their reads.
    const TUserHold::OpeningPanel opening;
    if (::DefaultDevices)
      for (int loop = 1; loop <= panel->NumOfLoop(); ++loop) {
        const TVexoPanel::TLoopDevices& devices = panel->LoopDevices(loop);
        XmlSweepAhead ahead = StoredElementsAhead(devices);
        size_t index = 0;
        for (const auto& [address, device] : devices) {
          ahead.before(index++);
          ::DefaultDevices->SetProperties(*device, false);
        }
      }
    DisplayMsg().DisplayVerifiedDeviceInformation();
    return true;
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
    LeavePanelUnopened();
    return false;
  }
}

void TFormZorvik::LeavePanelUnopened() {
  FreePanels();
  HidePanelPages();
  fPanelName.clear();
  // The project stays on screen with its tree and inspector; the tree goes back to the
  // project's node once the selection that asked for the panel has ended, so that the panel
  // is not asked for again by every page or node shown after it.
  // A node chosen since (a click that came first) is left as it is.
  QTimer::singleShot(0, this, [this, failed = fcTVProject->currentItem()] {
    QTreeWidgetItem* root = fProjectOpen ? fcTVProject->topLevelItem(0) : nullptr;
    if (!root || fcTVProject->currentItem() != failed) return;
    const bool attached = static_cast<bool>(fTreeChange);
    attachTreeChange(false);
    fcTVProject->setCurrentItem(root);
    attachTreeChange(attached);
    ShowSelectedNode();
    UpdateReportMenus();
    BindPanelStatus();
  });
}

bool TFormZorvik::OpenVexoPanelFile(const QString& aPanelName) {
  std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(fPanelType);
  if (!panel || !panel->OpenPanel(VexoFiles().PanelFileName(aPanelName), true)) {
    prompt().error(cannotOpenText(aPanelName));
    return false;
  }
  panel->Initialize();
  if (!PutBackStoredValues(*panel, aPanelName)) {
    prompt().error(cannotOpenText(aPanelName));
    return false;
  }
  fPanelName = aPanelName;
  panel->SetPanelName(aPanelName);
  HelpTopicFolder = QStringLiteral("Brell_PLUS/");
  ShowHelp(QString());
  fPanel = std::move(panel);
  ShowPanelBanner();
  static_cast<TVexoPanel*>(fPanel.get())->PropPanel()->OnUpdate =
      [this](TPropBase* sender, const QString& name) {
        OnVexoPanelUpdate(sender, name);
        return true;
      };
  return true;
}

bool TFormZorvik::PutBackStoredValues(TPanelBase& panel, const QString& aPanelName) {
  try {
    const QString file = VexoFiles().PanelFileName(aPanelName);
    const QStringList putBack = panel.PutBackStoredValues(file);
    // A user whose saves write nothing keeps the file as it is: the values are put back for
    // what is shown and sent, and the file is mended when a user who may change values opens it,
    // or by this user's own saves once he has read from or written to the panel (they then hold
    // what the panel reported).
    // A user who may change a device loop group saves the whole panel once he has, so the box
    // names that change too.
    const QString kept =
        TUserHold::PanelSaveMayWrite(file) ? QStringLiteral("and are saved so:")
        : TUserHold::MayUseLoopGroups()
            ? QStringLiteral("here; the file keeps them until you read from or write to the "
                             "panel or change a device loop group, or a user who may change "
                             "values opens it:")
            : QStringLiteral("here; the file keeps them until you read from or write to the "
                             "panel, or a user who may change values opens it:");
    if (!putBack.isEmpty())
      prompt().warning(TranslateString(QStringLiteral(
                           "The panel file holds values its settings cannot take. They were put "
                           "back as follows ")) +
                       TranslateString(kept) + u'\n' + putBack.join(u'\n'));
    return true;
  } catch (const QuenbyError& error) {
    prompt().error(error.text());
    return false;
  }
}

bool TFormZorvik::openCompanion(std::unique_ptr<TVexoPanel>& field, const QString& file,
                                const QString& aPanelName) {
  // A panel opened again (renamed) may be held by an open session, which reads into it: it goes
  // only once the session holds what replaces it.
  PanelObjectsGo(field.get());
  const std::unique_ptr<TVexoPanel> replaced = std::move(field);
  const auto handOver = [&] {
    if (replaced && SessionManager()) SessionManager()->ReplacePanel(replaced.get(), field.get());
  };
  field = CreateVexoPanel(fPanelType);
  if (!field || !field->OpenPanel(file, true)) {
    field.reset();
    prompt().error(cannotOpenText(aPanelName));
    handOver();
    return false;
  }
  field->Initialize();
  field->SetPanelName(aPanelName);
  handOver();
  HelpTopicFolder = QStringLiteral("Vexo/");
  ShowHelp(QString());
  return true;
}

bool TFormZorvik::OpenVexoActualFile(const QString& aPanelName) {
  return openCompanion(fActualPanel, VexoFiles().ActualPanelFileName(aPanelName), aPanelName);
}

bool TFormZorvik::OpenVexoActualMapFile(const QString& aPanelName) {
  // A panel never mapped yet gets an empty mapped document of its own model.
  const QString file = VexoFiles().ActualMapPanelFileName(aPanelName);
  if (!QFileInfo::exists(file) &&
      !SaveStringToFile(file, vexodoc::NewVexoPanelDocument(aPanelName, enumToStr(fPanelType))
                                  .toLatin1()))
    qWarning("Cannot write %s", qPrintable(file));
  return openCompanion(fActualMapPanel, file, aPanelName);
}

bool TFormZorvik::OpenVexoDiagnosticFile(const QString& aPanelName) {
  return openCompanion(fDiagnosticPanel, VexoFiles().DiagnosticPanelFileName(aPanelName),
                       aPanelName);
}

// ---- Saving and freeing ----

void TFormZorvik::SavePanels(bool aFree) {
  // Whatever shows objects of the panels about to be freed lets go of them before they are
  // saved, so that an open editor's value is saved with them.
  if (aFree)
    for (const TPanelBase* panel : {fPanel.get(), static_cast<TPanelBase*>(fActualPanel.get()),
                                    static_cast<TPanelBase*>(fDiagnosticPanel.get())})
      PanelObjectsGo(panel);
  // A panel kept aside for an operation is saved with them once the operation has ended.
  TPanelBase* keptAside =
      fCommunication && fCommunication->OperationOpen() ? nullptr : fPanelUnderOperation.get();
  // The panels of a project kept as shipped (the training project) are never written.
  const bool keptAsShipped = fPropProject && fPropProject->KeptAsShipped();
  // One save of the panel is one box, however many of its files failed: each named in it.
  QStringList failures;
  for (TPanelBase* panel : {fPanel.get(), static_cast<TPanelBase*>(fActualPanel.get()),
                            static_cast<TPanelBase*>(fDiagnosticPanel.get()), keptAside}) {
    if (!panel || keptAsShipped) continue;
    // A panel an operation is still reading into is saved once the operation has ended: a read
    // cut off leaves its file as it was.
    if (panel == fPanel.get() && LinkBusyWithShownPanel()) continue;
    try {
      panel->SavePanel();
    } catch (const std::exception& error) {
      failures << ExceptionText(error);
    }
  }
  if (!failures.isEmpty())
    prompt().error(TranslateString(QStringLiteral("The panel could not be saved:")) + u'\n' +
                   failures.join(u'\n'));
  if (aFree) {
    FreePanel();
    FreeActualPanel();
    FreeDiagnosticPanel();
  }
}

void TFormZorvik::PanelObjectsGo(const TPanelBase* panel) {
  if (panel) PanelObjectsNotice::Send(panel);
}

void TFormZorvik::FreePanel() {
  if (!fPanel) return;
  PanelObjectsGo(fPanel.get());
  DisconnectConnectedSession();
  // The session, whatever its state, lets go of the panels it was opened on with them.
  if (SessionManager()) SessionManager()->ReleasePanels();
  for (QPointer<QLabel>& label : fLCDs) label = nullptr;
  if (LinkBusyWithShownPanel()) {
    // The operation still reads into this panel: it is kept aside, not freed, and its banner
    // no longer speaks to the display lines of the panel shown next.
    if (TPropBanner* banner = fPanel->PropBanner()) banner->OnUpdateLCD = nullptr;
    fPanelUnderOperation = std::move(fPanel);
    fLinkUnderOperation = std::move(fPanelLink);
  }
  fPanel.reset();
  HandPanelToCommunication();
  SetShownPanelFamily(TPanelFamily::None);
}

bool TFormZorvik::LinkBusyWithShownPanel() const {
  return fPanel && fPanelLink && fCommunication && fCommunication->OperationOpen() &&
         fCommunication->Panel == fPanelLink.get();
}

void TFormZorvik::ReleasePanelUnderOperation() {
  if (!fPanelUnderOperation || (fCommunication && fCommunication->OperationOpen())) return;
  SavePanels(false);
  DropPanelUnderOperation();
}

void TFormZorvik::DropPanelUnderOperation() {
  if (!fPanelUnderOperation) return;
  fReadIntoCopy = false;
  fLinkUnderOperation.reset();
  fPanelUnderOperation.reset();
  HandPanelToCommunication();
}

void TFormZorvik::PutBackPanelUnderOperation() {
  if (!fPanelUnderOperation || (fCommunication && fCommunication->OperationOpen())) return;
  const PanelCopy kept = std::exchange(fPanelBeforeCommand, {});
  std::unique_ptr<TPanelBase> readInto;
  // A read put its values in: the document from before goes back. Any other command brought
  // only what the panel reports at its start; what the user changed stays.
  if (!kept.read) {
    PutBackReportedValues(fPanelUnderOperation.get(), kept);
  } else if (!kept.document.isEmpty() && fPanelUnderOperation->GetPanelName() == kept.panelName) {
    // Saved made anew from the document; the panel read into lives on until the link that
    // names it is let go.
    if (std::unique_ptr<TPanelBase> fresh =
            ReadPanelRestored(*fPanelUnderOperation, kept.document))
      readInto = std::exchange(fPanelUnderOperation, std::move(fresh));
    else
      KeepDocumentBeforeRead(*fPanelUnderOperation, kept.document);
  }
  ReleasePanelUnderOperation();
}

void TFormZorvik::TakeBackPanelUnderOperation() {
  if (!fPanelUnderOperation) return;
  // Taken out first: what ends the operation decides what of it is saved.
  std::unique_ptr<TPanelBase> panel = std::move(fPanelUnderOperation);
  std::unique_ptr<ConvPanelLink> link = std::move(fLinkUnderOperation);
  if (ShownPanelBeingRead()) {
    // The panel shown while its copy was read held the project's values, read-only; the copy
    // holds them too (an edit made before the read included), and is what the read's end
    // saves or puts back.
    FreePanel();
    FreeActualPanel();
    FreeDiagnosticPanel();
  } else {
    SavePanels(true);
  }
  fReadIntoCopy = false;
  fPanel = std::move(panel);
  fPanelLink = std::move(link);
  if (fCommunication) fPanelLink->Attach(*fCommunication);
  if (fFormCommunication) fFormCommunication->SetPanel(fPanelLink.get());
}

bool TFormZorvik::TakeBackPanelAtOperationEnd() {
  if (!PanelUnderOperationStays()) return false;
  TakeBackPanelUnderOperation();
  return true;
}

bool TFormZorvik::PanelUnderOperationStays() {
  if (fExiting) return false;
  const bool stays = fPanelBeforeCommand.file.isEmpty()
                         ? fProjectOpen
                         : IsPanelOfLastCommand(fPanelBeforeCommand.panelName);
  if (stays) return true;
  // The project the command was started in has gone (closed, replaced by an import, another
  // opened): nothing of the operation is shown, asked or kept, and no file is written, since
  // the path the command knew may hold another project's panel by now. The user is told.
  const QString notKept = OperationNotKeptReason();
  fPanelBeforeCommand = {};
  DropPanelUnderOperation();
  if (!notKept.isEmpty()) prompt().information(notKept);
  return false;
}

bool TFormZorvik::IsPanelOfLastCommand(const QString& aPanelName) const {
  return !fPanelBeforeCommand.file.isEmpty() && StillHome(fPanelBeforeCommand.home, aPanelName);
}

TFormZorvik::OperationHome TFormZorvik::HomeFor(const QString& panel) const {
  return {fPropProject ? fPropProject->Generation() : 0, panel};
}

bool TFormZorvik::StillHome(const OperationHome& home, const QString& panel) const {
  return fProjectOpen && fPropProject && fPropProject->Generation() == home.project &&
         !home.panel.isEmpty() && panel == home.panel;
}

void TFormZorvik::FreeActualPanel() {
  PanelObjectsGo(fActualPanel.get());
  fActualPanel.reset();
}

void TFormZorvik::FreeActualMapPanel() {
  PanelObjectsGo(fActualMapPanel.get());
  fActualMapPanel.reset();
}

void TFormZorvik::FreeDiagnosticPanel() {
  PanelObjectsGo(fDiagnosticPanel.get());
  fDiagnosticPanel.reset();
}

void TFormZorvik::FreePanels() {
  FreePanel();
  // A panel kept aside for an operation that has ended goes with the others.
  if (!(fCommunication && fCommunication->OperationOpen())) DropPanelUnderOperation();
  FreeActualPanel();
  FreeActualMapPanel();
  FreeDiagnosticPanel();
}
