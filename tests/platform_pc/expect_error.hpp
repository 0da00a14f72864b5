// Checks that an operation raises the run-time error with a given code.
#pragma once

#include <gtest/gtest.h>

#include "platform/pc/run_time_error.hpp"

template <typename F>
::testing::AssertionResult raises(platform::ErrorCode code, F&& operation) {
    try {
        operation();
    } catch (const platform::RunTimeError& e) {
        if (e.code() == code) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised another error: " << e.what();
    }
    return ::testing::AssertionFailure() << "raised nothing";
}

template <typename F>
::testing::AssertionResult illegal_call(F&& operation) {
    return raises(platform::ErrorCode::IllegalFunctionCall, std::forward<F>(operation));
}
