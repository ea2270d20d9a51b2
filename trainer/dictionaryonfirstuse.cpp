/*
 * Makes the dictionary on demand, steered by one state that goes from Pending to Running to None.
 */
#include "trainer/dictionaryonfirstuse.h"

#include "coursedata/xdatabase.h"
#include "trainer/common/coursedataload.h"
#include "trainer/trainerdatabase.h"

#include <memory>

namespace qor {

namespace {

enum class Load { None, Pending, Running };
Load load = Load::None;

} // namespace

void LoadDictionaryOnFirstUse()
{
    load = Load::Pending;
}

void ForgetDictionaryLoad()
{
    load = Load::None;
}

TTrainerDatabase *trainerDatabase()
{
    if (!Database && load == Load::Pending) {
        load = Load::Running;
        struct Done
        {
            // Runs on an exception too, so a failed load is not tried again until
            // LoadDictionaryOnFirstUse() is called anew.
            ~Done() { load = Load::None; }
        } done;
        auto db = std::make_unique<TTrainerDatabase>();
        LoadDictionaryDirections(*db);
        Database = db.release();
    }
    return dynamic_cast<TTrainerDatabase *>(Database);
}

} // namespace qor
