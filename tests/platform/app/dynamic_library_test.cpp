/*
 * Opens shared libraries by name and looks up functions in them, once with the C library of Linux
 * and once with a name that does not exist.
 */
#include "platform/app/dynamic_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace hoopcraft::platform {
namespace {

using ::testing::HasSubstr;

TEST(DynamicLibraryTest, ALibraryOpensOnceAndItsFunctionsWork) {
  const DynamicLibrary& library = DynamicLibrary::Open("libc.so.6");
  ASSERT_TRUE(library.Loaded()) << library.Error();
  EXPECT_EQ(library.Error(), "");
  // The same address, not just an equal library: repeated opens share one object.
  EXPECT_EQ(&DynamicLibrary::Open("libc.so.6"), &library);

  decltype(&std::strlen) length = nullptr;
  ASSERT_TRUE(library.Find("strlen", length));
  EXPECT_EQ(length("hoop"), 4u);
  // The pointer still holds strlen from the lookup above, so this shows that a failed lookup
  // clears it.
  EXPECT_FALSE(library.Find("no_such_function_in_libc", length));
  EXPECT_EQ(length, nullptr);
}

TEST(DynamicLibraryTest, AMissingLibrarySaysWhichAndFindsNothing) {
  const DynamicLibrary& library = DynamicLibrary::Open("libhoopcraft-missing.so.1");
  EXPECT_FALSE(library.Loaded());
  EXPECT_THAT(library.Error(), HasSubstr("libhoopcraft-missing.so.1 could not be loaded: "));
  int (*anything)() = nullptr;
  EXPECT_FALSE(library.Find("main", anything));
  // A failed open is remembered as well and gives the same object back.
  EXPECT_EQ(&DynamicLibrary::Open("libhoopcraft-missing.so.1"), &library);
}

}  // namespace
}  // namespace hoopcraft::platform
