#pragma once

// The conventional panels' report forms, registered by the kind of report a panel asks for.

class ReportRegistry;

void RegisterConventionalReports(ReportRegistry& registry);
