// The editors of an addressable panel that the main window opens: the loop device
// configuration window, the loop map and the zone, correlation-group and user-key editors.
#include <QTreeWidget>

#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/diagnostics/map/formmap.h"
#include "ui/shell/vexomappingsession.h"
#include "ui/editors/baserelationform.h"
#include "ui/editors/configform.h"
#include "ui/editors/correlationform.h"
#include "ui/editors/userkeysform.h"
#include "ui/editors/zoneform.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/waitcursor.h"

void TFormZorvik::ShowDeviceConfigurationForm() {
  try {
    if (fIsPnlRnmd) {
      // The reload selects this node again, which opens the window from there: cleared first
      // so that it does not reload once more, and not opened a second time here.
      fIsPnlRnmd = false;
      const int shown = fConfigFormsShown;
      ReloadRenamedPnl();
      if (fConfigFormsShown != shown) return;
    }
    auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
    if (!panel) return;
    TFormConfig form(this);
    form.setPanel(panel);
    form.UserType = CurrentAuthority();
    form.setWindowState(Qt::WindowMaximized);
    fConfigForm = &form;
    ++fConfigFormsShown;
    struct Closed {
      TFormConfig*& open;
      ~Closed() { open = nullptr; }
    } closed{fConfigForm};
    form.exec();
  } catch (const std::exception& error) {
    prompt().error(QStringLiteral("ShowDeviceConfigurationForm ") + ExceptionText(error));
  }
}

void TFormZorvik::ShowMapForm() {
  // One map at a time: the map node shown again while its map is open (a read taken into the
  // project shows the selected node again) opens no second map over the first.
  if (fMapForm) return;
  try {
    auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
    if (!panel) return;
    // The session view outlives the window, which hands the session its handler back.
    std::unique_ptr<TVexoMappingSession> session;
    std::unique_ptr<TFormMap> form;
    {
      WaitCursor wait;
      const bool serialNumbers =
          CurrentChannel == TChannel::Vexo_Mavro || CurrentChannel == TChannel::Vexo_Yorl;
      form = std::make_unique<TFormMap>(CurrentAuthority(), serialNumbers, this);
      form->setExpectedPanel(panel);
      form->setActualPanel(fActualMapPanel.get());
      if (fSessionManager) {
        session = std::make_unique<TVexoMappingSession>(*fSessionManager);
        form->setSession(session.get());
      }
      form->setWindowState(Qt::WindowMaximized);
    }
    fMapForm = form.get();
    struct Closed {
      TFormMap*& open;
      ~Closed() { open = nullptr; }
    } closed{fMapForm};
    form->exec();
  } catch (const std::exception& error) {
    prompt().error(QStringLiteral("ShowMapForm ") + ExceptionText(error));
  }
}

namespace {

// A relation editor made for this one use on the addressable panel, shown modally and released;
// any other panel gets the message instead. One relation editor at a time: a node shown again
// while one is open (a read taken into the project shows the selected node again) opens no
// second editor over it; `open` names the editor while it is open.
template <class Form>
void showRelationEditor(TPanelBase* shown, TAuthority user, QWidget* owner,
                        QPointer<TFormBaseRelation>& open, const char* what) {
  if (open && open->isVisible()) return;
  auto* panel = dynamic_cast<TVexoPanel*>(shown);
  if (!panel) {
    prompt().information(QStringLiteral("No Panel Selected or Selected Panel is not a Vexo Panel"));
    return;
  }
  try {
    Form form(owner);
    form.setVexoPanel(panel);
    form.UserType = user;
    open = &form;
    form.exec();
  } catch (const std::exception& error) {
    prompt().error(QLatin1String(what) + ExceptionText(error));
  }
}

}  // namespace

TFormBaseRelation* TFormZorvik::RelationEditor() const { return fRelationEditor; }

void TFormZorvik::ShowZoneEditor() {
  showRelationEditor<TFormZone>(fPanel.get(), CurrentAuthority(), this, fRelationEditor,
                                "ShowZoneEditor ");
}

void TFormZorvik::ShowCorrelationEditor() {
  showRelationEditor<TFormCorrelation>(fPanel.get(), CurrentAuthority(), this, fRelationEditor,
                                       "ShowCorrelationEditor ");
}

void TFormZorvik::ShowUserKeyEditor() {
  showRelationEditor<TFormUserKeys>(fPanel.get(), CurrentAuthority(), this, fRelationEditor,
                                    "ShowUserKeyEditor ");
}
