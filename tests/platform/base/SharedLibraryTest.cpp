// Libraries opened at run time: their functions work, and what cannot be found is named.

#include "platform/base/SharedLibrary.h"

#include <gtest/gtest.h>

namespace zindle {
namespace {

TEST(SharedLibraryTest, FindsAndCallsAFunctionOfTheLibrary) {
    SharedLibrary math("libm.so.6");
    double (*hypotenuse)(double, double) = nullptr;
    // Bind takes the signature from the pointer it fills, whereas Find below is given it as a
    // template argument. Looking up a symbol by name checks no types, so both must match the C
    // declaration.
    math.Bind(hypotenuse, "hypot");
    EXPECT_DOUBLE_EQ(hypotenuse(3, 4), 5);
    EXPECT_EQ(math.Find<double(double)>("sqrt")(81), 9);
}

TEST(SharedLibraryTest, NamesTheLibraryOrTheFunctionItCannotFind) {
    try {
        SharedLibrary missing("libzindle-missing.so.7");
        FAIL() << "a missing library opened";
    } catch (const SharedLibraryError& error) {
        // What follows the colon is left open, so the test does not depend on how the reason is
        // worded.
        EXPECT_NE(std::string(error.what()).find("cannot load libzindle-missing.so.7: "),
                  std::string::npos)
            << error.what();
    }
    SharedLibrary math("libm.so.6");
    try {
        // The library itself opens, so this failure comes from the lookup and its message has to
        // name both function and library.
        math.Find<void()>("zindle_no_such_function");
        FAIL() << "a missing function was found";
    } catch (const SharedLibraryError& error) {
        EXPECT_NE(
            std::string(error.what()).find("cannot find zindle_no_such_function in libm.so.6"),
            std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace zindle
