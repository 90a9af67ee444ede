#pragma once

#include <QString>

// The texts of the small documents that start empty: report and diagnostic data, work files
// of the reports, training macros and the status document of a conventional panel. Each is
// a fixed text; who writes it, and when, is the owner's concern. The texts of the project,
// users, activity and event-history documents are beside their bindings.

// Three lines: declaration, start tag, end tag; no children.
QString NewLoopsDocument();                // <Loops>
QString NewTrainingDocument();             // <Training>
QString NewHistoryReportDocument();        // <History>
QString NewStatusReportDocument();         // <Status>
QString NewSensitivityReportDocument();    // <Sensitivity>
QString NewProjectValidationDocument();    // <ProjectValidation>
QString NewMappingErrorsDocument();        // <MappingErrors LastUpdate="N/A">
QString NewMessageCountersDocument();      // <MessageCounters LastUpdate="N/A">
QString NewAnalogStatusDocument();         // <AnalogStatus  LastUpdate="N/A">
QString NewDeviceStatusHistoryDocument();  // <DeviceStatusHistory>
QString NewUserKeysDocument();             // <UserKeys>
QString NewCorrelationsDocument();         // <Correlations>

// The loop-status history: one LoopStatusItem of B1 to B21, every value "0".
QString NewLoopStatusDocument();
// The loop-mapping progress: one LoopProgressItem for each of loops 1 to 4.
QString NewLoopProgressDocument();
// The ".STA" status document of a Brell or Korr panel: no declaration, four NAC and ten IDC
// items whatever the model, ending with a line break.
QString NewPanelStatusDocument();
