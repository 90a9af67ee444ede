#include "ui/widgets/userchange.h"

#include "foundation/common/prompt.h"
#include "model/properties/propbase.h"
#include "ui/widgets/exceptiontext.h"

bool TakeUserChange(const std::function<void()>& change) {
  try {
    change();
    return true;
  } catch (const THeldChangeRefused& refusal) {
    // Refused for the user's rights: said as what it is, no fault of the program's.
    prompt().information(refusal.text());
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
  }
  return false;
}
