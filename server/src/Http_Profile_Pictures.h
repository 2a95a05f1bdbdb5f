// Http_Profile_Pictures: the profile pictures "/http/image_return.php"
// hands out, loaded once from a directory of PNG files (rendered at build
// time from the SVG portraits of the content). A player gets picture
// (index mod count), so every player keeps the same face.
//
//   Http_Profile_Pictures pictures;
//   pictures.Load("/srv/profile");               // count() == 0 if none
//   const std::string* png = pictures.Pick(player_index);
#pragma once

#include <string>
#include <vector>

class Http_Profile_Pictures {
 public:
  // Pictures larger than this are left out.
  static constexpr size_t MAX_PICTURE_BYTES = 1 << 20;
  static constexpr size_t MAX_PICTURES = 64;

  // Reads every *.png of `dir`, in name order; the number loaded (a missing
  // directory gives 0, logged).
  size_t Load(const std::string& dir);
  size_t Count() const { return m_Pictures.size(); }
  // Picture (index mod count) for any index, negative ones too; nullptr
  // when none are loaded.
  const std::string* Pick(long long index) const;

 private:
  std::vector<std::string> m_Pictures;
};
