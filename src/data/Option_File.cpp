/*
 * Moves the two switches between the record and the disk; reading and writing must keep the same
 * byte order.
 */
#include "data/Option_File.h"

#include "base/Atomic_File.h"
#include "base/File_Path.h"

bool g_Read_Option_File(Info& info) {
  unsigned char bytes[2] = {};
  const long got = g_Read_File_Prefix(g_Get_File_Path(OPTION_FILE_NAME), bytes, sizeof bytes);
  // An empty file gives 0, not a failure: nothing changes and the result is true.
  if (got < 0) return false;
  if (got >= 1) info.m_Sound_Effect_On = bytes[0] != 0 ? 1 : 0;
  if (got >= 2) info.m_Music_On = bytes[1] != 0 ? 1 : 0;
  return true;
}

bool g_Write_Option_File(const Info& info) {
  const unsigned char bytes[2] = {info.m_Sound_Effect_On, info.m_Music_On};
  return g_Write_File_Atomic(g_Get_File_Path(OPTION_FILE_NAME), bytes, sizeof bytes);
}
