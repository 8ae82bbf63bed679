// math_glm_test.cpp - quaternion and matrix products cross-checked against GLM on random
// inputs. Conventions mapped explicitly:
//  - CVL_QUAT(x, y, z, w)        <-> glm::quat(w, x, y, z)
//  - p.MultQuat(q)               <-> q * p
//  - EulerToQuat(a, b, c)        <-> angleAxis(b, z) * angleAxis(a, y) * angleAxis(c, x)
//  - a.CrossVector(b)            <-> cross(b, a)
//  - QuatToMatrix: m[4r + c]     <-> mat3_cast(q)[c][r] (GLM is column-major)
//  - MultMatrix(b), column-major <-> make_mat4(m0) * make_mat4(b)
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <random>

#include "vl_math.h"

namespace {

constexpr int kSamples = 2000;

class GlmCrossCheck : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts from this same seed and
  // its samples do not depend on which other tests ran before it.
  std::mt19937 random{20261218};
  float Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  }
  // Draws again while the vector is shorter than 0.1, because normalising a nearly zero vector
  // would divide by almost nothing and magnify rounding.
  glm::vec3 UnitAxis() {
    glm::vec3 v(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    while (glm::length(v) < 0.1f) v = glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    return glm::normalize(v);
  }
  // Deliberately not of unit length: the magnitude can reach 4, so a test that needs a rotation
  // must normalise the result first.
  CVL_QUAT RandomQuat() {
    return CVL_QUAT(Uniform(-2, 2), Uniform(-2, 2), Uniform(-2, 2), Uniform(-2, 2));
  }
};

glm::quat ToGlm(const CVL_QUAT& q) { return glm::quat(q.w, q.x, q.y, q.z); }

// Compares member by member, so q and -q count as different although they describe the same
// rotation; the sign convention is tested too.
void ExpectSame(const CVL_QUAT& ours, const glm::quat& theirs, float eps) {
  EXPECT_NEAR(ours.x, theirs.x, eps);
  EXPECT_NEAR(ours.y, theirs.y, eps);
  EXPECT_NEAR(ours.z, theirs.z, eps);
  EXPECT_NEAR(ours.w, theirs.w, eps);
}

TEST_F(GlmCrossCheck, MultQuatIsHamiltonProductWithArgumentOnLeft) {
  for (int i = 0; i < kSamples; ++i) {
    CVL_QUAT p = RandomQuat();
    const CVL_QUAT q = RandomQuat();
    // Must be computed before MultQuat, which overwrites p with the product.
    const glm::quat expected = ToGlm(q) * ToGlm(p);
    p.MultQuat(q);
    // Members of a product can reach 16 here (four terms of at most 2 * 2), hence a wider
    // tolerance than for the unit quaternions below.
    ExpectSame(p, expected, 2e-5f);
  }
}

TEST_F(GlmCrossCheck, AxisAngleAndEulerMatchAngleAxisProducts) {
  for (int i = 0; i < kSamples; ++i) {
    const glm::vec3 axis = UnitAxis();
    // Slightly more than a full turn each way, so the half angle passes pi and the cosine in w
    // takes both signs.
    const float angle = Uniform(-6.3f, 6.3f);
    CVL_QUAT q;
    q.AxisAngleToQuat(CVL_VECTOR(axis.x, axis.y, axis.z), angle);
    ExpectSame(q, glm::angleAxis(angle, axis), 2e-6f);

    const float a = Uniform(-3.2f, 3.2f), b = Uniform(-3.2f, 3.2f), c = Uniform(-3.2f, 3.2f);
    // q can be reused without a Reset because EulerToQuat assigns all four members.
    q.EulerToQuat(a, b, c);
    // The rightmost factor acts first: c about x, then a about y, then b about z. Reordering the
    // factors would describe a different rotation.
    const glm::quat euler = glm::angleAxis(b, glm::vec3(0, 0, 1)) *
                            glm::angleAxis(a, glm::vec3(0, 1, 0)) *
                            glm::angleAxis(c, glm::vec3(1, 0, 0));
    ExpectSame(q, euler, 2e-6f);
  }
}

TEST_F(GlmCrossCheck, CrossVectorIsReversedCross) {
  for (int i = 0; i < kSamples; ++i) {
    const glm::vec3 a(Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5));
    const glm::vec3 b(Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5));
    CVL_VECTOR v(a.x, a.y, a.z);
    v.CrossVector(CVL_VECTOR(b.x, b.y, b.z));
    // The operands are swapped on purpose; cross(a, b) would have every sign flipped.
    const glm::vec3 expected = glm::cross(b, a);
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
  }
}

// For unit quaternions the matrix is GLM's rotation, row-major, rotating column vectors.
TEST_F(GlmCrossCheck, QuatToMatrixIsRowMajorRotation) {
  for (int i = 0; i < kSamples; ++i) {
    CVL_QUAT q = RandomQuat();
    // Skips quaternions close to zero, since NormaliseQuat divides by the magnitude and yields
    // non-finite members for zero.
    if (q.MagnitudeQuat() < 0.1f) continue;
    q.NormaliseQuat();
    CVL_MATRIX m;
    m.QuatToMatrix(q);
    const glm::mat3 expected = glm::mat3_cast(ToGlm(q));
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[4 * r + c], expected[c][r], 2e-6f);
      // Exact comparison holds for the last column and last row because QuatToMatrix writes them
      // as constants instead of computing them.
      EXPECT_EQ(m.m[4 * r + 3], 0.0f);
      EXPECT_EQ(m.m[12 + r], 0.0f);
    }
    EXPECT_EQ(m.m[15], 1.0f);
  }
}

TEST_F(GlmCrossCheck, MultMatrixAppendsLikeOpenGL) {
  for (int i = 0; i < kSamples; ++i) {
    float a[16], b[16];
    for (int k = 0; k < 16; ++k) {
      a[k] = Uniform(-3, 3);
      b[k] = Uniform(-3, 3);
    }
    CVL_MATRIX m;
    m.CopyMatrix(a);
    m.MultMatrix(b);
    // Both sides read the arrays column by column. Reading them by rows transposes the matrices
    // and reverses the product, which is why the same sixteen floats equal b * a in the row-major
    // reading.
    const glm::mat4 expected = glm::make_mat4(a) * glm::make_mat4(b);
    const float* e = glm::value_ptr(expected);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m.m[k], e[k], 1e-4f) << k;
  }
}

// The partial inverse is the true inverse of a pure rotation and of a pure translation.
TEST_F(GlmCrossCheck, InverseOfPureRotationOrTranslation) {
  for (int i = 0; i < kSamples; ++i) {
    const glm::vec3 axis = UnitAxis();
    CVL_MATRIX rotation;
    // The axis has to be of unit length: QuatToMatrix does not normalise, and the transpose that
    // MatrixInverse takes is an inverse only for a true rotation.
    rotation.MatrixFromAxisAngle(CVL_VECTOR(axis.x, axis.y, axis.z), Uniform(-3, 3));
    CVL_MATRIX inverse = rotation;
    inverse.MatrixInverse();
    const glm::mat4 expected = glm::inverse(glm::make_mat4(rotation.m));
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(inverse.m[k], glm::value_ptr(expected)[k], 1e-5f);

    // Tested apart from the rotation, because undoing both at once would also need the translation
    // turned back, while MatrixInverse only negates it.
    CVL_MATRIX shift;
    shift.m[12] = Uniform(-9, 9);
    shift.m[13] = Uniform(-9, 9);
    shift.m[14] = Uniform(-9, 9);
    CVL_MATRIX unshift = shift;
    unshift.MatrixInverse();
    const glm::mat4 back = glm::inverse(glm::make_mat4(shift.m));
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(unshift.m[k], glm::value_ptr(back)[k], 1e-5f);
  }
}

}  // namespace
