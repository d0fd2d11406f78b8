/*
 * Checks when the manager starts the social SDK and when it reports an activation. Creation and
 * resume do the same thing: if the SDK is up they report at once, otherwise they start an
 * initialisation whose completion reports on a later frame. The tests therefore count
 * initialisations and activations separately, before and after stepping.
 */
#include "game/services/FacebookManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "sdk/SocialSdk.h"

#include <gtest/gtest.h>

namespace tumble {
namespace {

class FacebookManagerTest : public ::testing::Test {
protected:
  FacebookManager& MakeManager() { return engine.GetScene().CreateObject("Facebook").AddComponent<FacebookManager>(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  // A full trip to the background and back; it is the second call, the return, that the manager
  // acts on.
  void Resume() {
    engine.GetAppPause().Notify(true);
    engine.GetAppPause().Notify(false);
  }

  // Declared before the engine, so it is already capturing when the engine is built and still
  // there when it is torn down.
  LogCapture log;  // also keeps the completions' lines off the test output
  Engine engine;
  SocialSdk sdk{engine};
};

TEST_F(FacebookManagerTest, CreationInitialisesAndTheCompletionLogsSuccessThenTheActivation) {
  MakeManager();
  EXPECT_EQ(sdk.InitializeCount(), 1);
  EXPECT_EQ(sdk.ActivationCount(), 0) << "not before the SDK is up";
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "FB init Success"));
  EXPECT_EQ(sdk.ActivationCount(), 1);
}

TEST_F(FacebookManagerTest, ResumingOnceTheSdkIsInitialisedLogsOneActivationAndStartsNoInitialisation) {
  MakeManager();
  Step();
  ASSERT_TRUE(sdk.IsInitialized());
  const int initialisations = sdk.InitializeCount();
  const int activations = sdk.ActivationCount();

  engine.GetAppPause().Notify(true);
  EXPECT_EQ(sdk.ActivationCount(), activations) << "going to the background reports nothing";
  engine.GetAppPause().Notify(false);
  Step();
  EXPECT_EQ(sdk.ActivationCount(), activations + 1);
  EXPECT_EQ(sdk.InitializeCount(), initialisations);
}

TEST_F(FacebookManagerTest, EachCreationOrResumeBeforeTheSdkIsUpStartsAnInitialisation) {
  MakeManager();
  MakeManager();
  // Both managers hear the resume while the SDK is still starting: 2 + 2 = 4 initialisations, each
  // with its own completion.
  Resume();
  EXPECT_EQ(sdk.InitializeCount(), 4) << "two creations, and the resume heard by both";
  Step();
  EXPECT_EQ(sdk.ActivationCount(), 4) << "each completion reports one";
  EXPECT_EQ(log.Count(LogLevel::Info), 4) << "one success line each";
}

TEST_F(FacebookManagerTest, CreationOnceTheSdkIsUpReportsAtOnce) {
  // Brought up without a manager and with an empty completion, so the activation counted below
  // comes from the creation alone.
  sdk.Initialize({});
  Step();
  MakeManager();
  EXPECT_EQ(sdk.ActivationCount(), 1);
  EXPECT_EQ(sdk.InitializeCount(), 1);
}

TEST_F(FacebookManagerTest, ACompletionAfterTheManagerIsGoneStillReportsAndAGoneManagerHearsNoResume) {
  FacebookManager& manager = MakeManager();
  manager.Object().Destroy();
  // The completion arrives after its manager was destroyed, so it must not depend on that object.
  Step();
  EXPECT_EQ(sdk.ActivationCount(), 1);
  Resume();
  EXPECT_EQ(sdk.ActivationCount(), 1);
}

TEST_F(FacebookManagerTest, ADisabledManagerHearsNoResume) {
  FacebookManager& manager = MakeManager();
  Step();
  manager.SetEnabled(false);
  Resume();
  EXPECT_EQ(sdk.ActivationCount(), 1);
  manager.SetEnabled(true);
  // The total is 2 and not 3: the resume missed while disabled is not made up for later.
  Resume();
  EXPECT_EQ(sdk.ActivationCount(), 2);
}

}  // namespace
}  // namespace tumble
