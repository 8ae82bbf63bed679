// Every file of the data folder, written into one folder.
#pragma once
#include <string>

// Sky-set distances (see data_set.cpp for why).
constexpr float kSkyDistance = 13500, kFogDistance = 7600, kCloudDistance = 4300,
                kPlanetDistance = 2400;

bool WriteDataSet(const std::string& folder);
