/*
 * Takes a promotion object through a table of settings and checks that showing it opens the review
 * panel and slows the game to 0.3 only when every condition holds. All rows share one world, so
 * each row resets the preferences and the time scale and destroys its own objects.
 */
#include <gtest/gtest.h>

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Time.h"
#include "services/PromoAdsRemove.h"
#include "services/ReviewHandling.h"
#include "support/TestWorld.h"

namespace {

// Each showing of the promotion opens the review panel, while it is wanted, set and not yet rated.
struct PromoCase {
    bool isReview;
    bool rated;
    bool panelSet;
    bool opens;
};
// The first row meets all the conditions and each later row breaks exactly one, so a failing row
// points to the condition at fault.
const PromoCase kPromoCases[] = {
    {true, false, true, true},
    {false, false, true, false},
    {true, true, true, false},
    {true, false, false, false},
};

TEST(PromoAdsRemove, ThePromotionOpensTheReviewPanelOnlyWhileWantedSetAndUnrated) {
    cd::test::TestWorld w;
    for (const PromoCase& c : kPromoCases) {
        SCOPED_TRACE(testing::Message()
                     << "isReview " << c.isReview << " rated " << c.rated << " panel " << c.panelSet);
        w.prefs->DeleteAll();
        if (c.rated) w.prefs->SetInt(ReviewHandling::RateUsStatus, 5);
        cd::Time::SetTimeScale(1.0f);
        auto& reviewPanel = cd::GameObject::Create("ReviewPanel");
        reviewPanel.SetActive(false);
        auto& promoObject = cd::GameObject::Create("Promo");
        promoObject.SetActive(false);
        auto& promo = promoObject.AddComponent<PromoAdsRemove>();
        promo.isReview = c.isReview;
        // When the field stays unset the panel object still exists, so the checks can show that it
        // was not touched.
        if (c.panelSet) promo.ReviewPanel = reviewPanel;

        promoObject.SetActive(true);
        w.Frames(1);
        EXPECT_EQ(reviewPanel.activeSelf(), c.opens);
        EXPECT_FLOAT_EQ(cd::Time::timeScale(), c.opens ? 0.3f : 1.0f);

        // And again the next time it is shown.
        reviewPanel.SetActive(false);
        // No frame runs between showing the object again and the check, so the panel has to open
        // during the activation itself.
        promoObject.SetActive(false);
        promoObject.SetActive(true);
        EXPECT_EQ(reviewPanel.activeSelf(), c.opens);
        cd::Object::Destroy(reviewPanel);
        cd::Object::Destroy(promoObject);
        // The frame lets the destroyed objects go before the next row creates new ones.
        w.Frames(1);
    }
}

}  // namespace
