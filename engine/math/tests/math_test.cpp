// math_test.cpp - the conventions of CVL_VECTOR, CVL_QUAT and CVL_MATRIX on fixed cases.
#include <gtest/gtest.h>

#include <cmath>

#include "vl_math.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEps = 1e-6f;

void ExpectQuat(const CVL_QUAT& q, float x, float y, float z, float w, float eps = kEps) {
  EXPECT_NEAR(q.x, x, eps);
  EXPECT_NEAR(q.y, y, eps);
  EXPECT_NEAR(q.z, z, eps);
  EXPECT_NEAR(q.w, w, eps);
}

TEST(VectorTest, DefaultsSetResetAndDot) {
  CVL_VECTOR v;
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
  v.Set(1.0f, 2.0f, 3.0f);
  EXPECT_FLOAT_EQ(v.DotProduct(CVL_VECTOR(4.0f, -5.0f, 6.0f)), 12.0f);
  v.Reset();
  EXPECT_EQ(v.DotProduct(CVL_VECTOR(1.0f, 1.0f, 1.0f)), 0.0f);
}

// CrossVector replaces a by b x a, the reverse of the usual a x b.
TEST(VectorTest, CrossVectorIsArgumentCrossThis) {
  struct Case {
    CVL_VECTOR a, b, expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{1, 2, 3}, {4, 5, 6}, {3, -6, 3}},  // (4,5,6) x (1,2,3)
      {{2, 2, 2}, {2, 2, 2}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CVL_VECTOR a = c.a;
    a.CrossVector(c.b);
    EXPECT_FLOAT_EQ(a.x, c.expected.x);
    EXPECT_FLOAT_EQ(a.y, c.expected.y);
    EXPECT_FLOAT_EQ(a.z, c.expected.z);
  }
}

TEST(QuatTest, DefaultIsIdentityAndCopyIsMemberwise) {
  CVL_QUAT q;
  ExpectQuat(q, 0, 0, 0, 1, 0.0f);
  q.Set(1, 2, 3, 4);
  CVL_QUAT copy(q);
  ExpectQuat(copy, 1, 2, 3, 4, 0.0f);
  CVL_QUAT other;
  other.CopyQuat(q);
  ExpectQuat(other, 1, 2, 3, 4, 0.0f);
  q.Reset();
  ExpectQuat(q, 0, 0, 0, 1, 0.0f);
}

// The third argument turns about x, the first about y, the second about z.
TEST(QuatTest, EulerSingleAxes) {
  const float angles[] = {0.3f, -1.2f, kPi / 2, 2.9f};
  for (float t : angles) {
    CVL_QUAT q;
    q.EulerToQuat(0, 0, t);
    ExpectQuat(q, std::sin(t / 2), 0, 0, std::cos(t / 2));
    q.EulerToQuat(t, 0, 0);
    ExpectQuat(q, 0, std::sin(t / 2), 0, std::cos(t / 2));
    q.EulerToQuat(0, t, 0);
    ExpectQuat(q, 0, 0, std::sin(t / 2), std::cos(t / 2));
  }
}

// The axis is not normalised: (0, 2, 0) by pi has magnitude 2 until NormaliseQuat.
TEST(QuatTest, AxisAngleKeepsAxisLengthUntilNormalised) {
  CVL_QUAT q;
  q.AxisAngleToQuat(CVL_VECTOR(0, 2, 0), kPi);
  ExpectQuat(q, 0, 2, 0, std::cos(kPi / 2));
  EXPECT_NEAR(q.MagnitudeQuat(), 2.0f, 1e-6f);
  q.NormaliseQuat();
  ExpectQuat(q, 0, 1, 0, 0);
}

TEST(QuatTest, NormaliseZeroIsNotFinite) {
  CVL_QUAT q(0, 0, 0, 0);
  q.NormaliseQuat();
  EXPECT_FALSE(std::isfinite(q.w));
}

// p.MultQuat(q) = q * p: p applied first, then q; the other order differs.
TEST(QuatTest, MultQuatAppliesArgumentAfterThis) {
  CVL_QUAT aboutX, aboutY;
  aboutX.AxisAngleToQuat(CVL_VECTOR(1, 0, 0), kPi / 2);
  aboutY.AxisAngleToQuat(CVL_VECTOR(0, 1, 0), kPi / 2);

  CVL_QUAT p = aboutX;
  p.MultQuat(aboutY);  // x turn, then y turn
  const float h = 0.5f;
  ExpectQuat(p, h, h, -h, h);  // qY * qX

  CVL_QUAT r = aboutY;
  r.MultQuat(aboutX);         // y turn, then x turn
  ExpectQuat(r, h, h, h, h);  // qX * qY

  // Rotating (0, 0, 1): x turn takes it to (0, -1, 0); the y turn leaves that; so q * p maps
  // z to -y. Read the image from the matrix's third column.
  CVL_MATRIX m;
  m.QuatToMatrix(p);
  EXPECT_NEAR(m.m[2], 0.0f, 1e-6f);
  EXPECT_NEAR(m.m[6], -1.0f, 1e-6f);
  EXPECT_NEAR(m.m[10], 0.0f, 1e-6f);
}

TEST(MatrixTest, IdentityCopyAndQuarterTurn) {
  CVL_MATRIX m;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  m.QuatToMatrix(CVL_QUAT());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

  CVL_QUAT aboutZ;
  aboutZ.AxisAngleToQuat(CVL_VECTOR(0, 0, 1), kPi / 2);
  m.QuatToMatrix(aboutZ);
  EXPECT_NEAR(m.m[1], -1.0f, 1e-6f);
  EXPECT_NEAR(m.m[4], 1.0f, 1e-6f);
  EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);

  CVL_MATRIX fromAxis;
  fromAxis.MatrixFromAxisAngle(CVL_VECTOR(0, 0, 1), kPi / 2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(fromAxis.m[i], m.m[i]) << i;

  const float src[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  m.CopyMatrix(src);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], src[i]);
  m.LoadIdentity();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

TEST(MatrixTest, MultMatrixWithIdentityAndTranslation) {
  CVL_MATRIX m;
  const float src[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  m.CopyMatrix(src);
  const CVL_MATRIX identity;
  m.MultMatrix(identity.m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], src[i]);

  CVL_MATRIX translated;
  CVL_MATRIX shift;
  shift.m[12] = 1;
  shift.m[13] = 2;
  shift.m[14] = 3;
  translated.MultMatrix(shift.m);
  EXPECT_EQ(translated.m[12], 1.0f);
  EXPECT_EQ(translated.m[13], 2.0f);
  EXPECT_EQ(translated.m[14], 3.0f);
}

// B * M in the row-major reading: rows of the argument combine the rows of m.
TEST(MatrixTest, MultMatrixPutsArgumentOnTheLeft) {
  CVL_MATRIX m;  // rows: a scale of row 0 by 2
  m.m[0] = 2;
  float swapRows01[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m.MultMatrix(swapRows01);  // B * M swaps the rows of M
  EXPECT_EQ(m.m[0], 0.0f);
  EXPECT_EQ(m.m[1], 1.0f);
  EXPECT_EQ(m.m[4], 2.0f);
  EXPECT_EQ(m.m[5], 0.0f);
}

TEST(MatrixTest, InverseIsPartial) {
  CVL_MATRIX t;
  t.m[12] = 1;
  t.m[13] = 2;
  t.m[14] = 3;
  t.MatrixInverse();
  EXPECT_EQ(t.m[12], -1.0f);
  EXPECT_EQ(t.m[13], -2.0f);
  EXPECT_EQ(t.m[14], -3.0f);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_EQ(t.m[15], 1.0f);

  // Rotation about z plus a translation: the result times the original is not the identity
  // (the translation is not turned back).
  CVL_MATRIX rt;
  rt.MatrixFromAxisAngle(CVL_VECTOR(0, 0, 1), kPi / 2);
  rt.m[12] = 1;
  CVL_MATRIX inv = rt;
  inv.MatrixInverse();
  EXPECT_NEAR(inv.m[1], rt.m[4], 0.0f);
  EXPECT_NEAR(inv.m[4], rt.m[1], 0.0f);
  CVL_MATRIX product = rt;
  product.MultMatrix(inv.m);  // inv * rt in the row-major reading
  float offIdentity = 0;
  for (int i = 0; i < 16; ++i) offIdentity += std::fabs(product.m[i] - (i % 5 == 0 ? 1.0f : 0.0f));
  EXPECT_GT(offIdentity, 0.5f);
  // m[3], m[7], m[11], m[15] stay.
  CVL_MATRIX odd;
  odd.m[3] = 7;
  odd.m[7] = 8;
  odd.m[11] = 9;
  odd.m[15] = 2;
  odd.MatrixInverse();
  EXPECT_EQ(odd.m[3], 7.0f);
  EXPECT_EQ(odd.m[7], 8.0f);
  EXPECT_EQ(odd.m[11], 9.0f);
  EXPECT_EQ(odd.m[15], 2.0f);
}

}  // namespace
