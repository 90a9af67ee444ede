#pragma once

// What each type of user may do. Every window that offers one of these actions asks here at
// the moment of the action (never caching the answer), so the table below is the only place
// the rights are written down.

#include "model/properties/propenums.h"

enum class TRight {
  // Users and projects: the Management menu, the project manager's management button, new,
  // delete, import and export of projects, deleting projects and project versions.
  ManageUsersAndProjects,
  // Creating projects in the project manager.
  CreateProjects,
  // Adding regions, sites and panels, deleting tree items, saving and deleting templates.
  EditProjectTree,
  // Migrating a panel to the larger model of its family.
  MigratePanel,
  // Save and Save As of the project.
  SaveProject,
  // Changing values in the configuration, relation and event-notification windows, the
  // project's own properties and the addressable front-page tabs; the loop map's legend.
  // Users without it get read-only editors.
  ChangeValues,
  // Both Communication menus, Connect, Read and Write.
  Communicate,
  // The device loop group boxes of the addressable devices tab.
  UseDeviceLoopGroups,
  // Clearing the device status history in the diagnostics window.
  ClearDeviceStatusHistory,
  // Reports > System and its User report.
  SystemReports,
  // Reading a password or passcode in clear (the inspector's button on a password row); every
  // other user sees passwords masked, and those who may change values retype them.
  RevealPasswords,
};

// Whether a user of that type has the right.
bool HasRight(TAuthority authority, TRight right);
