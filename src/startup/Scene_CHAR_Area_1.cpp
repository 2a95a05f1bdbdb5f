// Scene_CHAR_Area_1: the regency rows of the chosen province.
#include "startup/Scene_CHAR_Area_1.h"

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Area_Tables.h"
#include "engine/Scene.h"

// Fills the inherited list with the second-level entries of the province in
// g_ACCOUNT_INFO.m_Area1, which must be set before Init builds the rows, since both the count and
// the texts are looked up through it.
std::unique_ptr<engine::Scene> Scene_CHAR_Area_1::scene() { return g_Screen_Scene<Scene_CHAR_Area_1>(); }

int Scene_CHAR_Area_1::Row_Count() const { return g_Get_Area_2_Count(g_ACCOUNT_INFO.m_Area1); }

const char* Scene_CHAR_Area_1::Row_Text(int row) const { return g_Get_Area_2(g_ACCOUNT_INFO.m_Area1, row); }

void Scene_CHAR_Area_1::Choose_Row(int row) {
  g_ACCOUNT_INFO.m_Area2 = static_cast<unsigned char>(row);
  g_Log("===============>>>> %d - %d", static_cast<int>(g_ACCOUNT_INFO.m_Area1), row);
}
