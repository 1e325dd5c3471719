#include "runtime/null/form_window.h"

#include "runtime/form.h"

namespace rt::null {

void NullFormWindow::paintPicture(const Picture& picture, const RectF& target)
{
    painted_.push_back(Painted{picture.name(), target});
}

std::vector<std::string> NullFormWindow::shownControls() const
{
    const Size s = frame_.isEmpty() ? size_ : frame_;
    std::vector<std::string> names;
    for (const SceneItem* item : form_.scene().paintOrder(RectF{0, 0, double(s.width), double(s.height)}))
        names.push_back(item->name);
    return names;
}

}  // namespace rt::null
