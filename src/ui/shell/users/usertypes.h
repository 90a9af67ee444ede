#pragma once

// The five user types as the user manager and its dialogs show them: caption and icon, in
// the order of TAuthority.

#include <QIcon>
#include <QString>

inline constexpr int kUserTypeCount = 5;
// The image index of a project row.
inline constexpr int kProjectImage = 5;

// The translated caption of user type `type` ("Administrator" .. "Visitor").
QString UserTypeCaption(int type);
// The icon of user type `type`, or of a project for kProjectImage.
QIcon UserManagerIcon(int image);
