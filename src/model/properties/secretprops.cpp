#include "model/properties/secretprops.h"

#include <initializer_list>

#include "model/properties/conv/proppanel.h"
#include "model/properties/users/users.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

template <class Class>
bool secretOf(const TPropBase& object, const QString& propName,
              std::initializer_list<const char*> names) {
  if (!dynamic_cast<const Class*>(&object)) return false;
  for (const char* name : names)
    if (propName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

bool IsSecretProp(const TPropBase& object, const QString& propName) {
  // The panel's passwords of every level, the passcode of a conventional panel (Korr panels
  // included), and a user's logon password.
  return secretOf<TPropVexoPanel>(object, propName,
                                  {"Password", "Old_Password", "Level_1_Password",
                                   "Level_2_Password", "Annunciator_Password"}) ||
         secretOf<TPropPanel>(object, propName, {"Passcode", "Old_Passcode"}) ||
         secretOf<TPropUser>(object, propName, {"Password"});
}
