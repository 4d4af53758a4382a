#pragma once
// A form with one control of each kind, shared by the form tests.
#include "platform/forms/form.h"

namespace formtest {
platform::forms::FormDefinition SampleFormDefinition(const std::string& name = "样例");
}
