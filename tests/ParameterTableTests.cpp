#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (ParameterTable, HasAllParameters)
{
    EXPECT_EQ (parameterTable().size(), 277u);
}
