// Sky-set descriptions: <Sky><Desc type="Box" distance=".."/><FrontPlane texture=".." disp="0"/>...
#pragma once
#include <string>

// `texturePrefix` is the path of the images as the saver opens them, e.g. "data\sky1024_";
// each plane's image is the prefix, the lower-case plane name and `extension`.
std::string SkyXml(float distance, const std::string& texturePrefix, const std::string& extension);
