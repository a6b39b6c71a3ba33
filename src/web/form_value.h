// Value encoding of caller texts placed into form bodies: ASCII letters,
// digits, "-", "_" and "." stay; every other byte becomes "%XX" (upper-case
// hex), so that a caller's "&", "=" or "%" can never add or change a
// parameter.
#ifndef KVD_WEB_FORM_VALUE_H
#define KVD_WEB_FORM_VALUE_H

#include <string>

namespace kvd {

std::string FormValue(const char* value);  // NULL gives ""

}  // namespace kvd

#endif  // KVD_WEB_FORM_VALUE_H
